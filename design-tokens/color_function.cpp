/*
 * Tries the integrator's override first, then falls back to a constant of the requested mode.
 */
#include "design-tokens/color_function.h"

namespace tokenry {

platform::Color resolveColor(std::optional<portica::ColorTokens> token, ColorConstant light,
                             ColorConstant dark, portica::ThemeMode mode,
                             const CustomerTokens& customerTokens) {
  if (token) {
    if (const platform::Color* color = customerTokens.getColor(*token, mode)) return *color;
  }
  // Only the chosen function is called here.
  return mode == portica::ThemeMode::dark ? dark() : light();
}

}  // namespace tokenry
