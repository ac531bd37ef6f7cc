/*
 * Wraps the title in PralixText, which handles width and alignment, and adds the font, colour and
 * heading trait that block leaves open.
 */
#include "Core/ui/components/pralix_header.h"

#include "Core/ui/components/pralix_text.h"
#include "Core/ui/theme/text_styles.h"
#include "Core/ui/theme/theme_environment.h"
#include "platform/ui/state.h"

namespace core {

namespace ui = platform::ui;

// Both environment values are read at each build, so a rebuilt header takes the current theme and
// font.
ui::View PralixHeader::body() const {
  const auto tokensTheme = ui::useEnvironment<TokensThemeKey>();
  const auto fontFamily = ui::useEnvironment<FontFamilyKey>();
  return ui::View(PralixText(title, alignment))
      .font(pralixTitle(fontFamily))
      .foregroundColor(tokensTheme.color(portica::ColorTokens::contentColorBase))
      .accessibilityIdentifier("title")
      .accessibilityAddTraits(ui::AccessibilityTraits::isHeader())
      .accessibilityLabel(titleAccessibility.value_or(title));
}

}  // namespace core
