/*
 * Works out mode, colours and radii from an optional theme. The constructor keeps the theme and
 * copies its override maps into customerTokens_; color() asks mode() first, then searches those
 * overrides, then the Dark and Light tables. No resolved colour or mode is stored, so a theme
 * without a fixed mode follows the interface style from call to call.
 */
#include "design-tokens/tokens_theme.h"

#include <utility>

#include "design-tokens/dark.h"
#include "design-tokens/light.h"
#include "platform/coding/raw_value.h"
#include "platform/graphics/user_interface_style.h"

namespace tokenry {
namespace {

CustomerTokens customerTokensOf(const std::optional<portica::Theme>& theme) {
  return CustomerTokens(theme && theme->lightColors ? *theme->lightColors
                                                    : std::map<portica::ColorTokens, std::string>{},
                        theme && theme->darkColors ? *theme->darkColors
                                                   : std::map<portica::ColorTokens, std::string>{});
}

}  // namespace

// Reads theme_ because the parameter has been moved from. Members are built in declaration order,
// so theme_ has to stay declared before customerTokens_.
TokensTheme::TokensTheme(std::optional<portica::Theme> theme)
    : theme_(std::move(theme)), customerTokens_(customerTokensOf(theme_)) {}

portica::ThemeMode TokensTheme::mode() const {
  if (modeOverride_) {
    return *modeOverride_;
  }
  if (theme_ && theme_->mode) {
    return *theme_->mode;
  }
  return platform::currentUserInterfaceStyle() == platform::UserInterfaceStyle::dark
             ? portica::ThemeMode::dark
             : portica::ThemeMode::light;
}

TokensTheme TokensTheme::withMode(portica::ThemeMode mode) const {
  TokensTheme copy = *this;
  copy.modeOverride_ = mode;
  return copy;
}

platform::Color TokensTheme::color(portica::ColorTokens token) const {
  // Read once, so that the override and the table are looked up for the same mode.
  const portica::ThemeMode current = mode();
  // Null means there is no override; a text that does not parse still yields white and ends the
  // search here.
  if (const platform::Color* color = customerTokens_.getColor(token, current)) return *color;
  const std::string name(platform::rawValue(token));
  const auto& table = current == portica::ThemeMode::dark ? Dark::allColors() : Light::allColors();
  if (const auto entry = table.find(name); entry != table.end()) {
    return entry->second;
  }
  if (const auto entry = Light::allColors().find(name); entry != Light::allColors().end()) {
    return entry->second;
  }
  return platform::Color::clear;
}

BorderRadiusTokens TokensTheme::borderRadius() const {
  return BorderRadiusTokens(theme_ ? theme_->dimensions : std::nullopt);
}

}  // namespace tokenry
