#pragma once
// Reads whole token sets through a TokensTheme, so that tests can show which
// members an integrator's colour override reaches. The member list only
// enumerates; what a test expects is written in the test itself.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "design-tokens/tests/token_test_support.h"
#include "design-tokens/tokens_theme.h"
#include "generated_token_members.h"
#include "platform/graphics/color.h"
#include "public-api/theme.h"
#include "public-api/theme_tokens.h"

namespace tokenry::set_reach {

using testing::countMembers;
using testing::MemberCounts;

// The set is read by `getter` and has `counts` members of each kind.
inline void expectSetShape(std::string_view typeName, std::string_view getter,
                           const MemberCounts& counts) {
  EXPECT_EQ(testing::setMembers(typeName).getter, getter);
  EXPECT_EQ(countMembers(typeName), counts) << typeName;
}

// The names of the members of one kind of a set.
inline std::set<std::string> memberNames(std::string_view typeName, generated::MemberKind kind) {
  std::set<std::string> names;
  for (const generated::TokenMember& member : testing::setMembers(typeName).members) {
    if (member.kind == kind) names.emplace(member.name);
  }
  return names;
}

// Dimensions by name, in points.
using Dimensions = std::map<std::string, double>;

inline Dimensions dimensionValues(std::string_view typeName) {
  Dimensions values;
  for (const generated::TokenMember& member : testing::setMembers(typeName).members) {
    if (member.kind == generated::MemberKind::dimension) {
      values.emplace(member.name, member.dimension());
    }
  }
  return values;
}

// Themes that override every colour token in both modes, with a colour and
// with a text that does not parse.
inline std::vector<TokensTheme> themesOverridingEverything() {
  return {testing::themeWith(testing::everyToken("#123456"), testing::everyToken("#123456")),
          testing::themeWith(testing::everyToken("#GG0000"), testing::everyToken("#GG0000"))};
}

// The static colours of a set as read through a theme without overrides. The
// same colour must come through every theme that overrides everything, in
// both modes.
inline std::map<std::string, platform::Color> staticColors(std::string_view typeName) {
  const TokensTheme plain;
  std::map<std::string, platform::Color> colors;
  for (const generated::TokenMember& member : testing::setMembers(typeName).members) {
    if (member.kind != generated::MemberKind::staticColor) continue;
    const platform::Color color = member.color(plain);
    colors.emplace(member.name, color);
    for (const TokensTheme& theme : themesOverridingEverything()) {
      for (portica::ThemeMode mode : {portica::ThemeMode::light, portica::ThemeMode::dark}) {
        EXPECT_EQ(member.color(theme.withMode(mode)), color) << member.name << " follows a theme";
      }
    }
  }
  return colors;
}

// The colour members (static or not) of the sets `typeNames` whose colour
// through `theme` in `mode` differs from the colour without overrides, with
// the colour they then have.
inline std::map<std::string, platform::Color> changedColors(
    const std::vector<std::string_view>& typeNames, const TokensTheme& theme,
    portica::ThemeMode mode) {
  const TokensTheme plain = TokensTheme().withMode(mode);
  const TokensTheme overridden = theme.withMode(mode);
  std::map<std::string, platform::Color> changed;
  for (std::string_view typeName : typeNames) {
    for (const generated::TokenMember& member : testing::setMembers(typeName).members) {
      if (member.color == nullptr) continue;
      const platform::Color color = member.color(overridden);
      if (!(color == member.color(plain))) changed.emplace(member.name, color);
    }
  }
  return changed;
}

inline std::set<std::string> namesOf(const std::map<std::string, platform::Color>& colors) {
  std::set<std::string> names;
  for (const auto& entry : colors) names.insert(entry.first);
  return names;
}

// One override and the members the rules say it reaches.
struct OverrideReach {
  std::string name;
  portica::ColorTokens token;
  std::string text;
  // The mode whose colours hold the override.
  portica::ThemeMode mode;
  // What the reached members then give: the parsed text, or white.
  platform::Color color;
  std::set<std::string> reached;
};

// A failing row shows its name, not its bytes.
inline void PrintTo(const OverrideReach& row, std::ostream* out) {
  *out << row.name;
}

// The override changes exactly the reached members of the sets `typeNames`,
// each to the row's colour, in its mode, and nothing in the other.
inline void expectReach(const std::vector<std::string_view>& typeNames, const OverrideReach& row) {
  const testing::Overrides overrides{{row.token, row.text}};
  const bool light = row.mode == portica::ThemeMode::light;
  const TokensTheme theme =
      light ? testing::themeWith(overrides, {}) : testing::themeWith({}, overrides);
  const std::map<std::string, platform::Color> changed = changedColors(typeNames, theme, row.mode);
  EXPECT_EQ(namesOf(changed), row.reached);
  for (const auto& [name, color] : changed) {
    EXPECT_EQ(color, row.color) << name;
  }
  const portica::ThemeMode other = light ? portica::ThemeMode::dark : portica::ThemeMode::light;
  EXPECT_EQ(namesOf(changedColors(typeNames, theme, other)), std::set<std::string>{})
      << "in the other mode";
}

// The colour functions of the sets `typeNames` that no override reaches in
// `mode`: those a theme overriding every colour token leaves as they are.
inline std::set<std::string> colorFunctionsNeverOverridden(
    const std::vector<std::string_view>& typeNames, portica::ThemeMode mode) {
  const std::set<std::string> changed = namesOf(changedColors(
      typeNames, testing::themeWith(testing::everyToken("#123456"), testing::everyToken("#123456")),
      mode));
  std::set<std::string> unchanged;
  for (std::string_view typeName : typeNames) {
    for (const std::string& name : memberNames(typeName, generated::MemberKind::color)) {
      if (!changed.contains(name)) unchanged.insert(name);
    }
  }
  return unchanged;
}

}  // namespace tokenry::set_reach
