#pragma once
// Reads groups of token sets through a TokensTheme: the kinds of their members
// and which colour functions an override reaches. The generated member lists
// are only walked here, to enumerate; the expected names and values are
// written in the tests.
//
// The rules every set follows are parameterised tests (token_set_rules_test.cpp)
// whose rows each family of sets gives in its own test file.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "design-tokens/tests/token_test_support.h"
#include "design-tokens/tokens_theme.h"
#include "generated_token_members.h"
#include "platform/coding/raw_value.h"
#include "platform/graphics/color.h"
#include "public-api/theme.h"

namespace tokenry::testing {

// Type names of a group of token sets.
using SetGroup = std::vector<std::string_view>;

// Every colour token overridden in both modes, each with a colour that no
// default has and no other token shares, so that a colour function's result
// tells which semantic name it asked for.
inline TokensTheme themeOverridingEachTokenApart() {
  Overrides light;
  Overrides dark;
  unsigned index = 0;
  for (const auto token : platform::allCases<portica::ColorTokens>()) {
    char text[16];
    std::snprintf(text, sizeof text, "#0101%02XFF", index);
    light[token] = text;
    std::snprintf(text, sizeof text, "#0202%02XFF", index);
    dark[token] = text;
    ++index;
  }
  return themeWith(light, dark);
}

inline TokensTheme themeOverriding(portica::ColorTokens token, const std::string& text,
                                   portica::ThemeMode mode) {
  const Overrides overrides{{token, text}};
  return mode == portica::ThemeMode::light ? themeWith(overrides, {}) : themeWith({}, overrides);
}

struct ColorReading {
  std::string name;
  platform::Color color;
};

// Every colour function of the group (static colours left out), read from
// `theme`, in member order.
inline std::vector<ColorReading> readColorFunctions(const SetGroup& group,
                                                    const TokensTheme& theme) {
  std::vector<ColorReading> readings;
  for (const auto typeName : group) {
    for (const auto& member : setMembers(typeName).members) {
      if (member.kind == generated::MemberKind::color ||
          member.kind == generated::MemberKind::chain) {
        readings.push_back({std::string(member.name), member.color(theme)});
      }
    }
  }
  return readings;
}

// An override of one colour token in one mode, and the colour functions of a
// group of sets that it changes there.
struct OverrideReachRow {
  const char* name;
  SetGroup sets;
  portica::ColorTokens token;
  const char* text;
  portica::ThemeMode mode;
  std::vector<std::string> changed;
  platform::Color color;  // what each of them then gives
};

// A group of sets and the colour functions in it that no override reaches.
struct OverrideCoverageRow {
  const char* name;
  SetGroup sets;
  std::vector<std::string> unreached;  // in member order
};

// A set's member counts by kind, and the TokensTheme getter that hands it out.
struct MemberCountRow {
  const char* name;
  const char* typeName;
  const char* getter;
  MemberCounts counts;
};

struct DimensionRow {
  const char* name;
  double (*read)();
  double points;
};

// A colour function's colour in each mode when the integrator overrides
// nothing.
struct DefaultColorRow {
  const char* name;
  platform::Color (*read)(const TokensTheme&);
  std::uint32_t light;
  std::uint32_t dark;
};

class TokenSetMemberCountTest : public ::testing::TestWithParam<MemberCountRow> {};
class TokenSetDimensionTest : public ::testing::TestWithParam<DimensionRow> {};
class TokenSetDefaultColorTest : public ::testing::TestWithParam<DefaultColorRow> {};
class TokenSetOverrideReachTest : public ::testing::TestWithParam<OverrideReachRow> {};
class TokenSetOverrideCoverageTest : public ::testing::TestWithParam<OverrideCoverageRow> {};

// Rows print as their names in failure messages.
inline void PrintTo(const OverrideReachRow& row, std::ostream* out) {
  *out << row.name;
}
inline void PrintTo(const OverrideCoverageRow& row, std::ostream* out) {
  *out << row.name;
}
inline void PrintTo(const MemberCountRow& row, std::ostream* out) {
  *out << row.name;
}
inline void PrintTo(const DimensionRow& row, std::ostream* out) {
  *out << row.name;
}
inline void PrintTo(const DefaultColorRow& row, std::ostream* out) {
  *out << row.name;
}

}  // namespace tokenry::testing
