/*
 * Computes the fallback values of the environment keys from the current run theme, and overrides
 * the token theme's mode for a subtree.
 */
#include "Core/ui/theme/theme_environment.h"

#include "Core/ui/theme/run_theme.h"
#include "design-tokens/border_radius_tokens.h"

namespace core {

namespace ui = platform::ui;

tokenry::TokensTheme TokensThemeKey::defaultValue() {
  return tokenry::TokensTheme(currentRunTheme()->theme());
}

std::optional<std::string> FontFamilyKey::defaultValue() {
  // Held in a local so that all the answers below come from one run, even if another is provided
  // meanwhile.
  const auto run = currentRunTheme();
  if (auto resolved = run->resolvedFontName()) return resolved;
  if (const auto theme = run->theme()) {
    if (theme->resources && !theme->resources->fonts.empty()) {
      return theme->resources->fonts.front().name;
    }
  }
  return run->tokenFontFamily();
}

double ButtonBorderRadiusKey::defaultValue() {
  const auto theme = currentRunTheme()->theme();
  return tokenry::BorderRadiusTokens(theme ? theme->dimensions : std::nullopt).button();
}

ui::View tokensColorScheme(const ui::View& content, portica::ThemeMode mode) {
  return content.transformEnvironment([mode](ui::EnvironmentValues& values) {
    // Starts from the value the environment already gives, so a theme set by an ancestor stays the
    // base for the new mode.
    values.set<TokensThemeKey>(values.get<TokensThemeKey>().withMode(mode));
  });
}

}  // namespace core
