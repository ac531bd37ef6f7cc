#pragma once
// Reads the members of token sets through a TokensTheme, so that tests can
// show which members an integrator's colour override reaches. The member list
// only enumerates; what a test expects is written in the test itself.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "design-tokens/tokens_theme.h"
#include "generated_token_members.h"
#include "platform/coding/raw_value.h"
#include "platform/graphics/color.h"
#include "public-api/theme.h"
#include "public-api/theme_tokens.h"

namespace tokenry::set_reach {

// A colour from its four bytes, as the palette and the overrides write it.
inline platform::Color rgba(unsigned red, unsigned green, unsigned blue, unsigned alpha = 0xFF) {
  return {red / 255.0, green / 255.0, blue / 255.0, alpha / 255.0};
}

// White with alpha 0: what a static colour made from "#FFFFFF00" is. Not
// Color::clear, which is black with alpha 0.
inline const platform::Color kTransparentWhite{1, 1, 1, 0};

// The four channels with every digit a double holds, so that equal texts are
// equal colours and a failure shows the channels.
inline std::string colorText(const platform::Color& color) {
  char text[128];
  std::snprintf(text, sizeof text, "rgba(%.17g, %.17g, %.17g, %.17g)", color.red, color.green,
                color.blue, color.alpha);
  return text;
}

inline const generated::TokenSetMembers* setNamed(std::string_view getter) {
  for (const generated::TokenSetMembers& set : generated::tokenSets()) {
    if (set.getter == getter) return &set;
  }
  return nullptr;
}

// How many members of each kind a set has.
struct MemberCounts {
  int dimensions = 0;
  int staticColors = 0;
  int colorFunctions = 0;
  int chains = 0;

  bool operator==(const MemberCounts&) const = default;
};

inline std::string countsText(const MemberCounts& counts) {
  return std::to_string(counts.dimensions) + " dimensions, " + std::to_string(counts.staticColors) +
         " static colours, " + std::to_string(counts.colorFunctions) + " colour functions, " +
         std::to_string(counts.chains) + " chains";
}

inline MemberCounts countMembers(const generated::TokenSetMembers& set) {
  MemberCounts counts;
  for (const generated::TokenMember& member : set.members) {
    switch (member.kind) {
      case generated::MemberKind::dimension:
        ++counts.dimensions;
        break;
      case generated::MemberKind::staticColor:
        ++counts.staticColors;
        break;
      case generated::MemberKind::color:
        ++counts.colorFunctions;
        break;
      case generated::MemberKind::chain:
        ++counts.chains;
        break;
    }
  }
  return counts;
}

// Each set of `expected` exists once, under its getter, with these counts.
inline void expectMemberCounts(const std::map<std::string, MemberCounts>& expected) {
  for (const auto& [getter, counts] : expected) {
    int found = 0;
    for (const generated::TokenSetMembers& set : generated::tokenSets()) {
      if (set.getter != getter) continue;
      ++found;
      EXPECT_EQ(countsText(countMembers(set)), countsText(counts)) << set.typeName;
    }
    EXPECT_EQ(found, 1) << getter;
  }
}

// The names of the members of one kind of the set read by `getter`.
inline std::set<std::string> memberNames(std::string_view getter, generated::MemberKind kind) {
  std::set<std::string> names;
  if (const generated::TokenSetMembers* set = setNamed(getter)) {
    for (const generated::TokenMember& member : set->members) {
      if (member.kind == kind) names.emplace(member.name);
    }
  }
  return names;
}

// Dimensions by name, in points.
using Dimensions = std::map<std::string, double>;

// Every dimension of the set read by `getter`.
inline Dimensions dimensionValues(std::string_view getter) {
  Dimensions values;
  if (const generated::TokenSetMembers* set = setNamed(getter)) {
    for (const generated::TokenMember& member : set->members) {
      if (member.kind == generated::MemberKind::dimension) {
        values.emplace(member.name, member.dimension());
      }
    }
  }
  return values;
}

// A theme whose colours for `mode` hold `text` for `token`, and nothing more.
inline TokensTheme themeOverriding(portica::ColorTokens token, std::string text,
                                   portica::ThemeMode mode) {
  portica::Theme theme;
  std::map<portica::ColorTokens, std::string> colors{{token, std::move(text)}};
  if (mode == portica::ThemeMode::light) {
    theme.lightColors = std::move(colors);
  } else {
    theme.darkColors = std::move(colors);
  }
  return TokensTheme(theme);
}

// A theme that gives every colour token `text` in both modes.
inline TokensTheme themeOverridingAll(const std::string& text) {
  std::map<portica::ColorTokens, std::string> colors;
  for (portica::ColorTokens token : platform::allCases<portica::ColorTokens>()) {
    colors.emplace(token, text);
  }
  portica::Theme theme;
  theme.lightColors = colors;
  theme.darkColors = colors;
  return TokensTheme(theme);
}

// The static colours of the set read by `getter`, each as the one colour it
// gives through a theme without overrides, one that overrides every token and
// one whose every override does not parse, in both modes; a member that gave
// two colours shows both.
inline std::map<std::string, std::string> staticColorTexts(std::string_view getter) {
  std::map<std::string, std::set<std::string>> seen;
  const generated::TokenSetMembers* set = setNamed(getter);
  if (set == nullptr) {
    ADD_FAILURE() << "no set is read by " << getter;
    return {};
  }
  for (const TokensTheme& theme :
       {TokensTheme(), themeOverridingAll("#123456"), themeOverridingAll("#GG0000")}) {
    for (portica::ThemeMode mode : {portica::ThemeMode::light, portica::ThemeMode::dark}) {
      for (const generated::TokenMember& member : set->members) {
        if (member.kind != generated::MemberKind::staticColor) continue;
        seen[std::string(member.name)].insert(colorText(member.color(theme.withMode(mode))));
      }
    }
  }
  std::map<std::string, std::string> texts;
  for (const auto& [name, colors] : seen) {
    std::string text;
    for (const std::string& color : colors) text += (text.empty() ? "" : " or ") + color;
    texts.emplace(name, text);
  }
  return texts;
}

// The colour members (static or not) of the sets read by `getters` whose
// colour through `theme` in `mode` differs from the colour without overrides,
// with the colour they then have.
inline std::map<std::string, platform::Color> changedColors(
    const std::vector<std::string_view>& getters, const TokensTheme& theme,
    portica::ThemeMode mode) {
  const TokensTheme plain = TokensTheme().withMode(mode);
  const TokensTheme overridden = theme.withMode(mode);
  std::map<std::string, platform::Color> changed;
  for (std::string_view getter : getters) {
    const generated::TokenSetMembers* set = setNamed(getter);
    if (set == nullptr) {
      ADD_FAILURE() << "no set is read by " << getter;
      continue;
    }
    for (const generated::TokenMember& member : set->members) {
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

// The override changes exactly the reached members of the sets read by
// `getters`, each to the row's colour, in its mode, and nothing in the other.
inline void expectReach(const std::vector<std::string_view>& getters, const OverrideReach& row) {
  const TokensTheme theme = themeOverriding(row.token, row.text, row.mode);
  const std::map<std::string, platform::Color> changed = changedColors(getters, theme, row.mode);
  EXPECT_EQ(namesOf(changed), row.reached);
  for (const auto& [name, color] : changed) {
    EXPECT_EQ(colorText(color), colorText(row.color)) << name;
  }
  const portica::ThemeMode other =
      row.mode == portica::ThemeMode::light ? portica::ThemeMode::dark : portica::ThemeMode::light;
  EXPECT_EQ(namesOf(changedColors(getters, theme, other)), std::set<std::string>{})
      << "in the other mode";
}

// The colour functions of the sets read by `getters` that an override of
// every colour token in both modes leaves as they are, in `mode`.
inline std::set<std::string> colorFunctionsNeverOverridden(
    const std::vector<std::string_view>& getters, portica::ThemeMode mode) {
  const std::set<std::string> changed =
      namesOf(changedColors(getters, themeOverridingAll("#123456"), mode));
  std::set<std::string> unchanged;
  for (std::string_view getter : getters) {
    for (const std::string& name : memberNames(getter, generated::MemberKind::color)) {
      if (!changed.contains(name)) unchanged.insert(name);
    }
  }
  return unchanged;
}

}  // namespace tokenry::set_reach
