#pragma once
// The integrator's colour overrides: hex texts per colour token, one map for
// light mode and one for dark. The texts are kept as given and parsed only
// when a colour is asked for.

#include <map>
#include <string>
#include <string_view>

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

 private:
  std::map<portica::ColorTokens, std::string> lightColors_;
  std::map<portica::ColorTokens, std::string> darkColors_;
};

}  // namespace tokenry
