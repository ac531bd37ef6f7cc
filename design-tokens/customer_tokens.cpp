/*
 * Turns two maps of override texts into tables indexed by token when constructed; later lookups by
 * name or token only read them, through find().
 */
#include "design-tokens/customer_tokens.h"

#include <utility>

#include "design-tokens/hex_color.h"

namespace tokenry {

void CustomerTokens::parse(std::map<portica::ColorTokens, std::string> texts, Overrides& into) {
  for (auto& [token, text] : texts) {
    const auto index = static_cast<std::size_t>(token);
    // A token value beyond the array has no slot, so its entry is dropped.
    if (index >= into.size()) continue;
    // Must come before the move below, which leaves text unspecified.
    const platform::Color color = colorFromHex(text);
    into[index] = Override{std::move(text), color};
  }
}

CustomerTokens::CustomerTokens(std::map<portica::ColorTokens, std::string> lightColors,
                               std::map<portica::ColorTokens, std::string> darkColors) {
  if (lightColors.empty() && darkColors.empty()) return;
  auto tables = std::make_shared<Tables>();
  parse(std::move(lightColors), tables->light);
  parse(std::move(darkColors), tables->dark);
  tables_ = std::move(tables);
}

const std::string* CustomerTokens::getToken(std::string_view name, portica::ThemeMode mode) const {
  const auto token = platform::fromRawValue<portica::ColorTokens>(name);
  return token ? getToken(*token, mode) : nullptr;
}

const std::string* CustomerTokens::getToken(portica::ColorTokens token,
                                            portica::ThemeMode mode) const {
  const Override* found = find(token, mode);
  // Points into the shared table, so it stays valid only while some copy holds that table.
  return found ? &found->text : nullptr;
}

}  // namespace tokenry
