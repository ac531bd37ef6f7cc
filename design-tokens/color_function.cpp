#include "design-tokens/color_function.h"

#include "design-tokens/hex_color.h"

namespace tokenry {

platform::Color resolveColor(std::optional<portica::ColorTokens> token, ColorConstant light,
                             ColorConstant dark, portica::ThemeMode mode,
                             const CustomerTokens& customerTokens) {
  if (token) {
    if (const std::string* text = customerTokens.getToken(*token, mode)) {
      return colorFromHex(*text);
    }
  }
  return mode == portica::ThemeMode::dark ? dark() : light();
}

}  // namespace tokenry
