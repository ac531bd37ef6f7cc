// The rules every token set follows; each family of sets instantiates them
// with its rows in its own test file.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "design-tokens/tests/token_set_probe.h"
#include "design-tokens/tokens_theme.h"
#include "platform/coding/raw_value.h"
#include "public-api/theme.h"

namespace tokenry::testing {
namespace {

using portica::ThemeMode;

// The colour functions of the group that keep their default in `mode` when
// the integrator overrides every colour token.
std::vector<std::string> colorFunctionsNoOverrideReaches(const SetGroup& group, ThemeMode mode) {
  const TokensTheme plain = TokensTheme().withMode(mode);
  const auto changed = changedColors(plain, themeOverridingEachTokenApart().withMode(mode), group);
  std::vector<std::string> kept;
  for (const auto& reading : readColorFunctions(group, plain)) {
    if (!changed.contains(reading.name)) kept.push_back(reading.name);
  }
  return kept;
}

}  // namespace

TEST_P(TokenSetMemberCountTest, HasTheMembersOfItsKinds) {
  EXPECT_EQ(countMembers(GetParam().typeName), GetParam().counts);
  EXPECT_EQ(setMembers(GetParam().typeName).getter, GetParam().getter);
}

TEST_P(TokenSetDimensionTest, HasItsPoints) {
  EXPECT_EQ(GetParam().read(), GetParam().points);
}

TEST_P(TokenSetDefaultColorTest, IsTheSemanticDefaultOfTheMode) {
  const auto& row = GetParam();
  EXPECT_EQ(row.read(TokensTheme().withMode(ThemeMode::light)), rgba(row.light)) << "light";
  EXPECT_EQ(row.read(TokensTheme().withMode(ThemeMode::dark)), rgba(row.dark)) << "dark";
}

// Read in the override's mode exactly the row's members differ from their
// defaults, each giving the row's colour; read in the other mode nothing does.
TEST_P(TokenSetOverrideReachTest, ChangesExactlyItsMembersInItsModeOnly) {
  const auto& row = GetParam();
  const TokensTheme overridden = themeOverriding(row.token, row.text, row.mode);
  for (const auto mode : {ThemeMode::light, ThemeMode::dark}) {
    SCOPED_TRACE(::testing::Message() << "read in " << platform::rawValue(mode));
    const auto changed =
        changedColors(TokensTheme().withMode(mode), overridden.withMode(mode), row.sets);
    if (mode != row.mode) {
      EXPECT_EQ(changed, std::set<std::string>{});
      continue;
    }
    EXPECT_EQ(changed, std::set<std::string>(row.changed.begin(), row.changed.end()));
    for (const auto& reading : readColorFunctions(row.sets, overridden.withMode(mode))) {
      if (changed.contains(reading.name)) {
        EXPECT_EQ(reading.color, row.color) << reading.name;
      }
    }
  }
}

TEST_P(TokenSetOverrideCoverageTest, LeavesOnlyNamesThatAreNoColourTokenAtTheirDefault) {
  for (const auto mode : {ThemeMode::light, ThemeMode::dark}) {
    EXPECT_EQ(colorFunctionsNoOverrideReaches(GetParam().sets, mode), GetParam().unreached)
        << platform::rawValue(mode);
  }
}

}  // namespace tokenry::testing
