/*
 * Defines the fixed colours by parsing hex literals through colorFromHex, each kept in a
 * function-local static. Callers get references to those shared objects, so adaptive pairs can be
 * built from them whatever order source files initialise in.
 */
#include "Core/ui/theme/palette.h"

#include "Core/ui/theme/hex_colors.h"

namespace core {

// A literal that does not parse raises no error: the colour silently becomes Color::clear, so
// check the digits when adding one.
#define CORE_PALETTE_COLOR(name, hex)                                               \
  const platform::Color& Palette::name() {                                          \
    static const platform::Color color = colorFromHex(hex, platform::Color::clear); \
    return color;                                                                   \
  }

// Six digits give alpha 1, which lets an opacity applied later become the final alpha.
CORE_PALETTE_COLOR(primary500, "#3640F5")
CORE_PALETTE_COLOR(neutral100, "#FCFCFD")
CORE_PALETTE_COLOR(neutral200, "#F7F9FA")
CORE_PALETTE_COLOR(neutral300, "#E9ECF0")
CORE_PALETTE_COLOR(neutral400, "#D5DAE0")
CORE_PALETTE_COLOR(neutral500, "#B4BAC5")
CORE_PALETTE_COLOR(neutral600, "#828893")
CORE_PALETTE_COLOR(neutral700, "#636670")
CORE_PALETTE_COLOR(neutral800, "#3F454F")
CORE_PALETTE_COLOR(neutral900, "#2B2D33")
CORE_PALETTE_COLOR(neutral1000, "#0A0D11")
CORE_PALETTE_COLOR(info100, "#95B9FF")
CORE_PALETTE_COLOR(info300, "#828FFF")
CORE_PALETTE_COLOR(info500, "#3640F5")
CORE_PALETTE_COLOR(warning100, "#FBC27F")
CORE_PALETTE_COLOR(warning300, "#FDA846")
CORE_PALETTE_COLOR(warning500, "#E38519")
CORE_PALETTE_COLOR(warning700, "#9E4B08")
CORE_PALETTE_COLOR(error100, "#FFB9B9")
CORE_PALETTE_COLOR(error300, "#FC7B7B")
CORE_PALETTE_COLOR(error500, "#C32F2F")
CORE_PALETTE_COLOR(error700, "#985D61")
CORE_PALETTE_COLOR(success100, "#CBF8DA")
CORE_PALETTE_COLOR(success300, "#51D17B")
CORE_PALETTE_COLOR(success500, "#057D27")

#undef CORE_PALETTE_COLOR

const platform::Color& Palette::neutralWhite() {
  // Hands out the platform's own constant, so there is nothing to parse.
  return platform::Color::white;
}

}  // namespace core
