#include "design-tokens/customer_tokens.h"

#include <utility>

#include "design-tokens/hex_color.h"

namespace tokenry {

CustomerTokens::Overrides CustomerTokens::parsed(
    std::map<portica::ColorTokens, std::string> texts) {
  Overrides overrides;
  for (auto& [token, text] : texts) {
    const platform::Color color = colorFromHex(text);
    overrides.emplace_hint(overrides.end(), token, Override{std::move(text), color});
  }
  return overrides;
}

CustomerTokens::CustomerTokens(std::map<portica::ColorTokens, std::string> lightColors,
                               std::map<portica::ColorTokens, std::string> darkColors)
    : lightColors_(parsed(std::move(lightColors))), darkColors_(parsed(std::move(darkColors))) {}

const std::string* CustomerTokens::getToken(std::string_view name, portica::ThemeMode mode) const {
  const auto token = platform::fromRawValue<portica::ColorTokens>(name);
  return token ? getToken(*token, mode) : nullptr;
}

const CustomerTokens::Override* CustomerTokens::find(portica::ColorTokens token,
                                                     portica::ThemeMode mode) const {
  const auto& colors = mode == portica::ThemeMode::dark ? darkColors_ : lightColors_;
  const auto entry = colors.find(token);
  return entry != colors.end() ? &entry->second : nullptr;
}

const std::string* CustomerTokens::getToken(portica::ColorTokens token,
                                            portica::ThemeMode mode) const {
  const Override* found = find(token, mode);
  return found ? &found->text : nullptr;
}

const platform::Color* CustomerTokens::getColor(portica::ColorTokens token,
                                                portica::ThemeMode mode) const {
  const Override* found = find(token, mode);
  return found ? &found->color : nullptr;
}

}  // namespace tokenry
