#include "design-tokens/customer_tokens.h"

#include <utility>

namespace tokenry {

CustomerTokens::CustomerTokens(std::map<portica::ColorTokens, std::string> lightColors,
                               std::map<portica::ColorTokens, std::string> darkColors)
    : lightColors_(std::move(lightColors)), darkColors_(std::move(darkColors)) {}

const std::string* CustomerTokens::getToken(std::string_view name, portica::ThemeMode mode) const {
  const auto token = platform::fromRawValue<portica::ColorTokens>(name);
  return token ? getToken(*token, mode) : nullptr;
}

const std::string* CustomerTokens::getToken(portica::ColorTokens token,
                                            portica::ThemeMode mode) const {
  const auto& colors = mode == portica::ThemeMode::dark ? darkColors_ : lightColors_;
  const auto entry = colors.find(token);
  return entry != colors.end() ? &entry->second : nullptr;
}

}  // namespace tokenry
