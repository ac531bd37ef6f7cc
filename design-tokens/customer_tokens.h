#pragma once
// The integrator's colour overrides: hex texts per colour token, one map for
// light mode and one for dark. The texts are kept as given and parsed once,
// when the overrides are made, so reading a colour parses nothing. Every
// token set holds a copy: copies share one immutable table, and a colour is
// found by its token's place in it.

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/coding/raw_value.h"
#include "platform/graphics/color.h"
#include "public-api/theme.h"
#include "public-api/theme_tokens.h"

namespace tokenry {

class CustomerTokens {
 public:
  CustomerTokens(std::map<portica::ColorTokens, std::string> lightColors,
                 std::map<portica::ColorTokens, std::string> darkColors);

  // The override of the colour token named exactly `name` (case-sensitive) in
  // `mode`'s map; nullptr when the name is no colour token or the map has no
  // entry. The other mode's map is never asked.
  const std::string* getToken(std::string_view name, portica::ThemeMode mode) const;
  // The same for a token already known; colour functions name theirs at
  // compile time.
  const std::string* getToken(portica::ColorTokens token, portica::ThemeMode mode) const;
  // The colour of that override (white when its text does not parse);
  // nullptr when there is none.
  const platform::Color* getColor(portica::ColorTokens token, portica::ThemeMode mode) const {
    const Override* found = find(token, mode);
    return found ? &found->color : nullptr;
  }

 private:
  struct Override {
    std::string text;
    platform::Color color;
  };
  // Each colour token's override, or none, at the token's place.
  using Overrides =
      std::array<std::optional<Override>, platform::rawValuesOf<portica::ColorTokens>.size()>;
  struct Tables {
    Overrides light;
    Overrides dark;
  };
  static void parse(std::map<portica::ColorTokens, std::string> texts, Overrides& into);

  const Override* find(portica::ColorTokens token, portica::ThemeMode mode) const {
    if (!tables_) return nullptr;
    const Overrides& colors = mode == portica::ThemeMode::dark ? tables_->dark : tables_->light;
    const auto index = static_cast<std::size_t>(token);
    return index < colors.size() && colors[index] ? &*colors[index] : nullptr;
  }

  // None when neither mode overrides anything.
  std::shared_ptr<const Tables> tables_;
};

}  // namespace tokenry
