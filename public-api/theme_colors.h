#pragma once
// One colour palette with a fixed field per colour token: each member is named
// after its ColorTokens case, in the same order, and holds a hexadecimal
// colour string or nothing. The JSON member names are the field names.

#include <optional>
#include <string>
#include <tuple>

#include "platform/coding/coding_fields.h"
#include "public-api/theme_tokens.h"

namespace portica {

#define PORTICA_THEME_COLORS_MEMBER_(name, ...) std::optional<std::string> name;
#define PORTICA_THEME_COLORS_FIELD_(name, ...) platform::field(#name, &ThemeColors::name),

struct ThemeColors {
  PORTICA_COLOR_TOKENS_CASES(PORTICA_THEME_COLORS_MEMBER_)

  static constexpr auto codingFields() {
    return std::tuple{PORTICA_COLOR_TOKENS_CASES(PORTICA_THEME_COLORS_FIELD_)};
  }
};

#undef PORTICA_THEME_COLORS_MEMBER_
#undef PORTICA_THEME_COLORS_FIELD_

}  // namespace portica
