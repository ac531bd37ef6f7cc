// The desktop's light and dark: the settings portal on a private bus, the
// fallback, the forcing variable, and changes while the window runs.

#include "platform/window/internal/desktop_style.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/dispatch/main_queue.h"
#include "platform/window/tests/portal_stub.h"
#include "tests/support/row_name.h"

namespace platform::window::testing {
namespace {

using detail::DesktopStyle;

// Only a guard against a hang: the bus answers within milliseconds.
constexpr std::chrono::seconds busGuard{20};

// One starting situation and the style it must give. The value in `portal` decides when it maps to
// a style; otherwise `fallback` does, and light is what remains when neither has a say.
struct StyleRow {
  const char* name;
  std::optional<unsigned> portal;  // none: the setting is unknown
  // Whether the stub wraps the value in a second variant. The row for a newer portal has it false;
  // both forms must read as the same number.
  bool wrappedTwice;
  std::optional<UserInterfaceStyle> fallback;
  UserInterfaceStyle expected;
};

// Each row gets a bus of its own, so neither another row's portal nor the real desktop's can
// answer.
class DesktopStyleFromPortal : public ::testing::TestWithParam<StyleRow> {
 protected:
  // A value inherited from the shell would force the style and leave the portal unread.
  void SetUp() override { unsetenv("KIT_INTERFACE_STYLE"); }
  PrivateBus bus;
};

TEST_P(DesktopStyleFromPortal, FollowsThePortalElseTheFallbackElseLight) {
  const auto& row = GetParam();
  StubPortal portal(bus.address(), row.portal, row.wrappedTwice);
  DesktopStyle style([&] { return row.fallback; }, {}, bus.address());
  // The answer comes through the main queue. Checked earlier, the PrefersDark row would still be
  // at the light assumed without a fallback.
  ASSERT_TRUE(MainQueue::runUntil([&] { return style.portalAnswered(); }, busGuard));
  EXPECT_EQ(style.style(), row.expected);
}

// Traced: 2 maps to light and beats a dark fallback; 7 maps to nothing, and with no fallback
// either the result is light.
INSTANTIATE_TEST_SUITE_P(
    Schemes, DesktopStyleFromPortal,
    ::testing::Values(
        StyleRow{"PrefersDark", 1u, true, std::nullopt, UserInterfaceStyle::dark},
        StyleRow{"PrefersDarkFromANewerPortal", 1u, false, std::nullopt, UserInterfaceStyle::dark},
        StyleRow{"PrefersLightOverADarkFallback", 2u, true, UserInterfaceStyle::dark,
                 UserInterfaceStyle::light},
        StyleRow{"NoPreferenceTakesTheFallback", 0u, true, UserInterfaceStyle::dark,
                 UserInterfaceStyle::dark},
        StyleRow{"NoPreferenceAndNoFallbackIsLight", 0u, true, std::nullopt,
                 UserInterfaceStyle::light},
        StyleRow{"AnUnknownValueIsNoPreference", 7u, true, std::nullopt, UserInterfaceStyle::light},
        StyleRow{"AMissingSettingTakesTheFallback", std::nullopt, true, UserInterfaceStyle::dark,
                 UserInterfaceStyle::dark}),
    kit::testing::RowName());

class DesktopStyleTest : public ::testing::Test {
 protected:
  void SetUp() override { unsetenv("KIT_INTERFACE_STYLE"); }
  // The variable belongs to the whole process and would outlive a test that sets it, even one that
  // stops at a failed assertion.
  void TearDown() override { unsetenv("KIT_INTERFACE_STYLE"); }
  PrivateBus bus;
};

TEST_F(DesktopStyleTest, WithoutAPortalTheFallbackDecides) {
  std::optional<UserInterfaceStyle> fallback = UserInterfaceStyle::dark;
  std::vector<UserInterfaceStyle> changes;
  DesktopStyle style([&] { return fallback; },
                     [&](UserInterfaceStyle next) { changes.push_back(next); }, bus.address());
  // The fallback already counts before the bus has answered.
  EXPECT_EQ(style.style(), UserInterfaceStyle::dark);
  // Finding no portal counts as an answer too, so this wait ends without one.
  ASSERT_TRUE(MainQueue::runUntil([&] { return style.portalAnswered(); }, busGuard));
  EXPECT_EQ(style.style(), UserInterfaceStyle::dark);
  // The toolkit's preference changes.
  fallback.reset();
  // The fallback is a callback that is asked again here; with none left, dark turns to light
  // before the call returns.
  style.refresh();
  EXPECT_EQ(style.style(), UserInterfaceStyle::light);
  // A single entry: neither the dark it started with nor the portal's absence, which left it dark,
  // is reported as a change.
  EXPECT_EQ(changes, std::vector{UserInterfaceStyle::light});
}

TEST_F(DesktopStyleTest, FollowsTheDesktopWhileItRuns) {
  StubPortal portal(bus.address(), 1u);
  std::vector<UserInterfaceStyle> changes;
  // With no fallback the style starts light, so the portal's 1 is itself a change.
  DesktopStyle style([] { return std::nullopt; },
                     [&](UserInterfaceStyle next) { changes.push_back(next); }, bus.address());
  ASSERT_TRUE(MainQueue::runUntil([&] { return style.portalAnswered(); }, busGuard));
  ASSERT_EQ(style.style(), UserInterfaceStyle::dark);

  portal.change(2);
  ASSERT_TRUE(
      MainQueue::runUntil([&] { return style.style() == UserInterfaceStyle::light; }, busGuard));
  // Another appearance key says nothing about the scheme; a later change
  // still arrives after it, in order.
  portal.change(1, "accent-color");
  portal.change(1);
  ASSERT_TRUE(
      MainQueue::runUntil([&] { return style.style() == UserInterfaceStyle::dark; }, busGuard));
  // The portal's first answer changed the light assumed before it, too.
  EXPECT_EQ(changes, (std::vector{UserInterfaceStyle::dark, UserInterfaceStyle::light,
                                  UserInterfaceStyle::dark}));
}

TEST_F(DesktopStyleTest, TheVariableForcesEitherAndReadsNothing) {
  StubPortal portal(bus.address(), 1u);
  for (const auto& [value, expected] : {std::pair{"light", UserInterfaceStyle::light},
                                        std::pair{"dark", UserInterfaceStyle::dark}}) {
    setenv("KIT_INTERFACE_STYLE", value, 1);
    // Portal and fallback both say dark here, so light can come only from the variable.
    DesktopStyle style([] { return UserInterfaceStyle::dark; }, {}, bus.address());
    // True straight after construction, with no turn of the main queue: a forced style has nothing
    // to wait for.
    EXPECT_TRUE(style.portalAnswered());
    EXPECT_EQ(style.style(), expected) << value;
  }
  EXPECT_EQ(portal.reads(), 0);
  // A value it does not know forces nothing.
  setenv("KIT_INTERFACE_STYLE", "purple", 1);
  // Without a fallback, dark can come only from the portal's 1.
  DesktopStyle style([] { return std::nullopt; }, {}, bus.address());
  ASSERT_TRUE(MainQueue::runUntil([&] { return style.portalAnswered(); }, busGuard));
  EXPECT_EQ(style.style(), UserInterfaceStyle::dark);
}

// 0 and the unknown 3 give no style rather than light, which leaves the choice to the fallback.
TEST(PortalColorScheme, MapsTheValuesItKnows) {
  EXPECT_EQ(detail::portalColorScheme(0), std::nullopt);
  EXPECT_EQ(detail::portalColorScheme(1), UserInterfaceStyle::dark);
  EXPECT_EQ(detail::portalColorScheme(2), UserInterfaceStyle::light);
  EXPECT_EQ(detail::portalColorScheme(3), std::nullopt);
}

}  // namespace
}  // namespace platform::window::testing
