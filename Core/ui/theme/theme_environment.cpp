#include "Core/ui/theme/theme_environment.h"

#include "Core/assembly/shared_container.h"
#include "design-tokens/border_radius_tokens.h"

namespace core {

namespace ui = platform::ui;

tokenry::TokensTheme TokensThemeKey::defaultValue() {
  return tokenry::TokensTheme(SharedContainer::shared()->theme()());
}

std::optional<std::string> FontFamilyKey::defaultValue() {
  const auto container = SharedContainer::shared();
  if (auto resolved = container->resolvedFontName()()) return resolved;
  if (const auto theme = container->theme()()) {
    if (theme->resources && !theme->resources->fonts.empty()) {
      return theme->resources->fonts.front().name;
    }
  }
  return container->tokenFontFamily()();
}

double ButtonBorderRadiusKey::defaultValue() {
  const auto theme = SharedContainer::shared()->theme()();
  return tokenry::BorderRadiusTokens(theme ? theme->dimensions : std::nullopt).button();
}

ui::View tokensColorScheme(const ui::View& content, portica::ThemeMode mode) {
  return content.transformEnvironment([mode](ui::EnvironmentValues& values) {
    values.set<TokensThemeKey>(values.get<TokensThemeKey>().withMode(mode));
  });
}

}  // namespace core
