#pragma once
// What every kit view reads from its environment: the resolved design-token
// theme, the font family of the text styles and the buttons' corner radius.
// Where no ancestor set one, each comes from what start-up registered on the
// shared container (read through `RunTheme`), computed anew on every read, so
// a view built after a new run started sees that run's theme. Bodies read
// them with `useEnvironment<TokensThemeKey>()` and subtrees get them with
// `.environment<FontFamilyKey>(...)`.

#include <optional>
#include <string>

#include "design-tokens/tokens_theme.h"
#include "platform/ui/environment_values.h"
#include "platform/ui/view.h"
#include "public-api/theme.h"

namespace core {

// The environment value `tokensTheme`: the run's theme, or the tokens' own
// defaults before any run.
struct TokensThemeKey {
  using Value = tokenry::TokensTheme;
  static Value defaultValue();
};

// The environment value `fontFamily`: the remote font start-up registered,
// else the name of the theme's first font (even when its download failed: the
// text styles then fall back to the system font), else the tokens' sans
// family.
struct FontFamilyKey {
  using Value = std::optional<std::string>;
  static Value defaultValue();
};

// The environment value `buttonBorderRadius`: the theme's button radius, else
// the tokens' default. No view of the kit reads it; native modules may.
struct ButtonBorderRadiusKey {
  using Value = double;
  static Value defaultValue();
};

// Pins the views below to `mode` for the colours they take from the design
// tokens only: the platform's colour scheme and interface style stay as they
// are, so system controls keep their appearance.
platform::ui::View tokensColorScheme(const platform::ui::View& content, portica::ThemeMode mode);

}  // namespace core
