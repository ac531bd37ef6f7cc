#pragma once
// The kit's text styles. Each takes the font family views read from their
// environment (`FontFamilyKey`) and gives that family when it can be used,
// scaling with the user's text size, else the system font of the same size
// and weight. No family, a blank one, the design tokens' sans family (in any
// letter case) and a name no installed or registered font carries all give
// the system font: only here is the tokens' family read as the system font.
// Main thread only, like the font check behind them.

#include <optional>
#include <string>

#include "platform/ui/font.h"

namespace core {

// The family to use for `family`, or none for the system font. The name is
// kept as given (untrimmed) when a font of that name exists.
std::optional<std::string> customFontFamily(const std::optional<std::string>& family);

platform::ui::Font pralixBody(const std::optional<std::string>& family);
platform::ui::Font pralixBodyBold(const std::optional<std::string>& family);
platform::ui::Font pralixTitle(const std::optional<std::string>& family);
platform::ui::Font pralixSubtitle(const std::optional<std::string>& family);
platform::ui::Font pralixBannerTitle(const std::optional<std::string>& family);
platform::ui::Font pralixBannerBody(const std::optional<std::string>& family);
platform::ui::Font pralixFooterText(const std::optional<std::string>& family);
platform::ui::Font pralixPINCharacter(const std::optional<std::string>& family);

}  // namespace core
