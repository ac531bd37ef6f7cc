#pragma once
// The integrator's colour overrides: hex texts per colour token, one map for
// light mode and one for dark. The texts are kept as given and parsed once,
// when the overrides are made, so reading a colour parses nothing.

#include <map>
#include <string>
#include <string_view>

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
  const platform::Color* getColor(portica::ColorTokens token, portica::ThemeMode mode) const;

 private:
  struct Override {
    std::string text;
    platform::Color color;
  };
  using Overrides = std::map<portica::ColorTokens, Override>;
  static Overrides parsed(std::map<portica::ColorTokens, std::string> texts);
  const Override* find(portica::ColorTokens token, portica::ThemeMode mode) const;

  Overrides lightColors_;
  Overrides darkColors_;
};

}  // namespace tokenry
