#pragma once
// Helpers the design-token tests share: colours written as #RRGGBBAA numbers,
// themes with overrides, the generated member lists, and readable colours in
// failure messages.

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "design-tokens/tokens_theme.h"
#include "generated_token_members.h"
#include "platform/coding/raw_value.h"
#include "platform/graphics/color.h"
#include "public-api/theme.h"

namespace platform {

inline void PrintTo(const Color& color, std::ostream* out) {
  *out << "Color(" << color.red << ", " << color.green << ", " << color.blue << ", " << color.alpha
       << ")";
}

inline void PrintTo(const UIColor& color, std::ostream* out) {
  *out << "UIColor(" << color.red << ", " << color.green << ", " << color.blue << ", "
       << color.alpha << ")";
}

}  // namespace platform

namespace tokenry::testing {

using Overrides = std::map<portica::ColorTokens, std::string>;

// 0xRRGGBBAA as a colour, each channel over 255.
inline platform::Color rgba(std::uint32_t value) {
  return {static_cast<double>((value >> 24) & 0xFF) / 255.0,
          static_cast<double>((value >> 16) & 0xFF) / 255.0,
          static_cast<double>((value >> 8) & 0xFF) / 255.0,
          static_cast<double>(value & 0xFF) / 255.0};
}

// White with alpha 0: what the static "#FFFFFF00" colours are, and not clear.
inline const platform::Color kTransparentWhite{1, 1, 1, 0};

inline TokensTheme themeWith(Overrides light, Overrides dark,
                             std::optional<portica::ThemeMode> mode = std::nullopt) {
  portica::Theme theme;
  theme.mode = mode;
  theme.lightColors = std::move(light);
  theme.darkColors = std::move(dark);
  return TokensTheme(theme);
}

// The same text for every colour token.
inline Overrides everyToken(const std::string& text) {
  Overrides overrides;
  for (const portica::ColorTokens token : platform::allCases<portica::ColorTokens>()) {
    overrides[token] = text;
  }
  return overrides;
}

// The generated member list of the set named `typeName`.
inline const generated::TokenSetMembers& setMembers(std::string_view typeName) {
  for (const auto& set : generated::tokenSets()) {
    if (set.typeName == typeName) return set;
  }
  throw std::logic_error("no token set " + std::string(typeName));
}

// How many members of each kind a set has.
struct MemberCounts {
  int dimensions = 0;
  int staticColors = 0;
  int colorFunctions = 0;
  int chains = 0;

  bool operator==(const MemberCounts&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const MemberCounts& counts) {
    return out << counts.dimensions << " dimensions, " << counts.staticColors << " static colours, "
               << counts.colorFunctions << " colour functions, " << counts.chains << " chains";
  }
};

inline MemberCounts countMembers(std::string_view typeName) {
  MemberCounts counts;
  for (const generated::TokenMember& member : setMembers(typeName).members) {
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

// The colour members (static ones too) of the sets named in `typeNames`
// whose colour under `theme` differs from the one under `base`.
inline std::set<std::string> changedColors(const TokensTheme& base, const TokensTheme& theme,
                                           const std::vector<std::string_view>& typeNames) {
  std::set<std::string> changed;
  for (const std::string_view typeName : typeNames) {
    for (const generated::TokenMember& member : setMembers(typeName).members) {
      if (member.color != nullptr && member.color(base) != member.color(theme)) {
        changed.emplace(member.name);
      }
    }
  }
  return changed;
}

}  // namespace tokenry::testing
