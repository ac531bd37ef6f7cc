#pragma once
// The rule every colour function of a token set follows.

#include <optional>

#include "design-tokens/customer_tokens.h"
#include "platform/graphics/color.h"
#include "public-api/theme.h"
#include "public-api/theme_tokens.h"

namespace tokenry {

// A once-made semantic colour of one mode, such as Light::contentColorBase.
using ColorConstant = const platform::Color& (*)();

// The colour of a semantic name in `mode`: the integrator's override of it
// when there is one (white when the text does not parse, never the default),
// else the mode's own constant. `token` is the name as a colour token;
// nullopt for the semantic names that are none, which are never overridden.
platform::Color resolveColor(std::optional<portica::ColorTokens> token, ColorConstant light,
                             ColorConstant dark, portica::ThemeMode mode,
                             const CustomerTokens& customerTokens);

}  // namespace tokenry
