// The hosting controller of a module's screens: the keyboard lifts its
// content through the additional bottom inset, the navigation bar takes the
// screen's style from the tokens, and a forced style switches the theme.

#include "Core/runtime/corvane_hosting_controller.h"

#include <gtest/gtest.h>

#include <any>

#include "Core/ui/presentation/corvane_navigation_controller.h"
#include "platform/notifications/notification_center.h"
#include "platform/ui/controllers/keyboard_notifications.h"
#include "platform/ui/controllers/navigation_item.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/text.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using platform::UserInterfaceStyle;
using platform::ui::Rect;
using platform::ui::controllers::KeyboardNotifications;
using platform::ui::controllers::NavigationBarAppearance;
using platform::ui::controllers::Window;
using portica::ColorTokens;

// Holds the theme that the controllers are made with and that expected colours are later read
// from.
class CorvaneHostingControllerTest : public platform::ui::controllers::testing::ControllerTest {
 protected:
  tokenry::TokensTheme theme;

  // The style comes first here, but the forced style comes first in the controller's own make.
  // Without arguments the screen is solid and follows the interface style around it.
  std::shared_ptr<CorvaneHostingController> make(
      NavigationBarStyle style = NavigationBarStyle::solid,
      std::optional<UserInterfaceStyle> forced = std::nullopt) {
    return CorvaneHostingController::make(platform::ui::Text("screen"), forced, style, theme);
  }
};

// An 800-point screen whose window keeps 34 points clear at the bottom.
class HostingKeyboardTest : public CorvaneHostingControllerTest {
 protected:
  std::shared_ptr<platform::Screen> screen =
      std::make_shared<platform::Screen>(platform::Screen::Size{390, 800}, 3);
  std::shared_ptr<Window> window = std::make_shared<Window>(screen);
  // Made by a member initializer, so it exists before SetUp runs. It uses the theme of the base
  // class, which is built earlier still.
  std::shared_ptr<CorvaneHostingController> controller = make();

  // The base set-up goes first. The layout at the end settles the window's insets and its root
  // view before a test posts a keyboard frame.
  void SetUp() override {
    CorvaneHostingControllerTest::SetUp();
    window->setSafeAreaInsets({.bottom = 34});
    window->setRootViewController(controller);
    window->layoutIfNeeded();
  }
  void post(const char* name, std::map<std::string, std::any> userInfo = {}) {
    platform::NotificationCenter::defaultCenter()->post(name, std::move(userInfo));
    // Gives work that the notification put on the main queue its turn before the test reads the
    // inset.
    runMainQueueTurn();
  }
  // Derives the height from the top edge so that the keyboard reaches down to the screen's bottom:
  // a top at 600 gives a height of 200.
  void keyboardTopAt(double y) {
    post(KeyboardNotifications::willChangeFrame,
         {{KeyboardNotifications::frameEndUserInfoKey, Rect{0, y, 390, 800 - y}}});
  }
  double bottomInset() const { return controller->additionalSafeAreaInsets().bottom; }
};

// One keyboard notification and the additional bottom inset, in points, expected after it.
struct KeyboardFrameCase {
  const char* name;
  std::map<std::string, std::any> userInfo;
  double inset;
};

class HostingKeyboardFrames : public HostingKeyboardTest,
                              public ::testing::WithParamInterface<KeyboardFrameCase> {};

TEST_P(HostingKeyboardFrames, SetTheBottomInsetToWhatTheKeyboardCoversBeyondTheSafeArea) {
  post(KeyboardNotifications::willChangeFrame, GetParam().userInfo);
  EXPECT_EQ(bottomInset(), GetParam().inset);
}

// Takes any value, not just a rectangle, so that a row can also post an end frame of the wrong
// type.
std::map<std::string, std::any> keyboardEndFrame(std::any frame) {
  return {{KeyboardNotifications::frameEndUserInfoKey, std::move(frame)}};
}

// The inset is the height from the keyboard's top to the screen's bottom less the 34 points
// already clear, and not below zero. A top at 600 gives 800 - 600 - 34 = 166; a top at 780 covers
// 20 points, less than 34, and gives 0. A top at -10 is not cut off at the screen's edge: 810 - 34
// = 776, where a cut would give 766. An end frame that is missing or of another type also gives 0.
INSTANTIATE_TEST_SUITE_P(
    KeyboardFrames, HostingKeyboardFrames,
    ::testing::Values(
        KeyboardFrameCase{"TopAt600Gives166", keyboardEndFrame(Rect{0, 600, 390, 200}), 166},
        KeyboardFrameCase{"BelowTheScreenGivesNothing", keyboardEndFrame(Rect{0, 800, 390, 0}), 0},
        KeyboardFrameCase{"WithinTheSafeAreaGivesNothing", keyboardEndFrame(Rect{0, 780, 390, 20}),
                          0},
        KeyboardFrameCase{"AboveTheScreenTopCountsFromTheTop",
                          keyboardEndFrame(Rect{0, -10, 390, 810}), 776},
        KeyboardFrameCase{"NoEndFrameGivesNothing", {}, 0},
        KeyboardFrameCase{"AnEndFrameThatIsNoRectangleGivesNothing",
                          keyboardEndFrame(std::string("0 600 390 200")), 0}),
    kit::testing::RowName());

// The inset is set on the first change and then stays until the keyboard hides.
TEST_F(HostingKeyboardTest, ASecondChangeWhileLiftedIsIgnoredAndHidingResets) {
  keyboardTopAt(600);
  EXPECT_EQ(bottomInset(), 166);
  // The view's own inset is the sum of both parts: 34 from the window and 166 from the keyboard.
  EXPECT_EQ(controller->view()->safeAreaInsets().bottom, 200);
  // Taken into account, this frame would give 800 - 400 - 34 = 366.
  keyboardTopAt(400);
  EXPECT_EQ(bottomInset(), 166);
  post(KeyboardNotifications::willHide);
  EXPECT_EQ(bottomInset(), 0);
  EXPECT_EQ(controller->view()->safeAreaInsets().bottom, 34);
  // After hiding, a new frame counts again: 800 - 500 - 34 = 266.
  keyboardTopAt(500);
  EXPECT_EQ(bottomInset(), 266);
}

// The window and the fixture hold the controller, so both must let go before the weak pointer can
// expire. An observer with a strong reference would keep it alive here.
TEST_F(HostingKeyboardTest, TheKeyboardObserversDoNotKeepTheControllerAlive) {
  std::weak_ptr<CorvaneHostingController> weak = controller;
  window->setRootViewController(nullptr);
  controller.reset();
  EXPECT_TRUE(weak.expired());
  // These posts reach a centre whose controller is gone. No expectation follows them; the point is
  // that they run through without touching the destroyed object.
  keyboardTopAt(600);
  post(KeyboardNotifications::willHide);
}

TEST_F(CorvaneHostingControllerTest, AForcedStyleSwitchesTheThemeAndOverridesTheInterfaceStyle) {
  // The surrounding style is the opposite of the forced one, so a dark result can come only from
  // the forced style.
  platform::ScopedUserInterfaceStyle light(UserInterfaceStyle::light);
  auto dark = make(NavigationBarStyle::solid, UserInterfaceStyle::dark);
  EXPECT_EQ(dark->overrideUserInterfaceStyle(), UserInterfaceStyle::dark);
  EXPECT_EQ(dark->tokensTheme().mode(), portica::ThemeMode::dark);
  EXPECT_EQ(dark->traitCollection().userInterfaceStyle, UserInterfaceStyle::dark);

  // Begins inside the light scope and ends before it, as locals are destroyed in reverse order.
  platform::ScopedUserInterfaceStyle darkDesktop(UserInterfaceStyle::dark);
  auto forcedLight = make(NavigationBarStyle::solid, UserInterfaceStyle::light);
  EXPECT_EQ(forcedLight->tokensTheme().mode(), portica::ThemeMode::light);
  // With nothing forced, the override stays unspecified and the theme takes the dark style of the
  // surroundings.
  auto unforced = make();
  EXPECT_EQ(unforced->overrideUserInterfaceStyle(), UserInterfaceStyle::unspecified);
  EXPECT_EQ(unforced->tokensTheme().mode(), portica::ThemeMode::dark);
}

// Puts the screen inside a navigation controller, since the bar belongs to that controller while
// the appearance sits on the screen's navigation item.
class HostingBarStyleTest : public CorvaneHostingControllerTest {
 protected:
  std::shared_ptr<CorvaneNavigationController> navigation =
      std::make_shared<CorvaneNavigationController>(false);

  std::shared_ptr<Window> showInNavigation(
      const std::shared_ptr<CorvaneHostingController>& screen) {
    navigation->setViewControllers({screen}, false);
    return show(navigation);
  }
  // Resolves the token in a mode named by the test, so the expected colour does not depend on the
  // interface style in force.
  platform::UIColor color(ColorTokens token, portica::ThemeMode mode) const {
    return theme.withMode(mode).color(token).uiColor();
  }
};

// A hidden bar is left without any appearance on the item, not with an invisible one.
TEST_F(HostingBarStyleTest, HiddenHidesTheBarBeforeTheScreenIsShown) {
  auto screen = make(NavigationBarStyle::hidden);
  auto window = showInNavigation(screen);
  EXPECT_TRUE(navigation->isNavigationBarHidden());
  EXPECT_FALSE(screen->navigationItem().standardAppearance);
}

TEST_F(HostingBarStyleTest, SolidShowsTheBarOnTheSurfaceColourWithTheTintedBackArrow) {
  platform::ScopedUserInterfaceStyle light(UserInterfaceStyle::light);
  // Hidden first, so that finding the bar visible later shows that the solid style brought it
  // back.
  navigation->setNavigationBarHidden(true, false);
  auto screen = make(NavigationBarStyle::solid);
  auto window = showInNavigation(screen);
  EXPECT_FALSE(navigation->isNavigationBarHidden());

  const auto tint = color(ColorTokens::contentColorBase, portica::ThemeMode::light);
  EXPECT_EQ(navigation->navigationBar().tintColor(), tint);
  const auto& item = screen->navigationItem();
  // Stops the test here if there is no appearance, because the next line dereferences it.
  ASSERT_TRUE(item.standardAppearance);
  const auto& bar = *item.standardAppearance;
  // The background kind is transparent even for the solid style. What sets solid apart from the
  // transparent style is the colour laid over it.
  EXPECT_EQ(bar.background, NavigationBarAppearance::Background::transparent);
  EXPECT_EQ(bar.backgroundColor,
            color(ColorTokens::backgroundColorSurfacePrimaryDefault, portica::ThemeMode::light));
  // A clear title colour makes the back button's text invisible and leaves the arrow.
  EXPECT_EQ(bar.buttonTitleColor, platform::Color::clear.uiColor());
  ASSERT_TRUE(bar.backIndicatorImage);
  EXPECT_EQ(bar.backIndicatorImage->image.name(), "arrow-back");
  EXPECT_NE(bar.backIndicatorImage->image.pixels(), nullptr);
  // In template mode the image serves as a mask, so the arrow shows in the tint colour and not in
  // the colours of its own pixels.
  EXPECT_EQ(bar.backIndicatorImage->image.mode(), platform::ui::TemplateRenderingMode::template_);
  EXPECT_EQ(bar.backIndicatorImage->tintColor, tint);
  EXPECT_EQ(bar.backIndicatorImage->alignmentRectInsets,
            (platform::ui::EdgeInsets{.top = 0, .leading = -12, .bottom = 0, .trailing = 0}));
  ASSERT_TRUE(bar.backIndicatorTransitionMaskImage);
  EXPECT_EQ(bar.backIndicatorTransitionMaskImage->image.name(), "arrow-back");
  // The bar must keep its colour when the content is at the scroll edge and when the bar is
  // compact.
  EXPECT_EQ(item.scrollEdgeAppearance->backgroundColor, bar.backgroundColor);
  EXPECT_EQ(item.compactAppearance->backgroundColor, bar.backgroundColor);
}

// The bar is shown, unlike with the hidden style, and an appearance is set, but its colour stays
// empty.
TEST_F(HostingBarStyleTest, TransparentHasNoBackgroundColour) {
  auto screen = make(NavigationBarStyle::transparent);
  auto window = showInNavigation(screen);
  EXPECT_FALSE(navigation->isNavigationBarHidden());
  ASSERT_TRUE(screen->navigationItem().standardAppearance);
  EXPECT_EQ(screen->navigationItem().standardAppearance->background,
            NavigationBarAppearance::Background::transparent);
  EXPECT_FALSE(screen->navigationItem().standardAppearance->backgroundColor);
}

TEST_F(HostingBarStyleTest, ANewDesktopStyleRestylesTheBarInTheNewMode) {
  // Held by a pointer so that the light scope can end before the dark one begins. A plain local
  // would last until the end of the test.
  auto light = std::make_unique<platform::ScopedUserInterfaceStyle>(UserInterfaceStyle::light);
  auto screen = make(NavigationBarStyle::solid);
  auto window = showInNavigation(screen);
  light.reset();
  platform::ScopedUserInterfaceStyle dark(UserInterfaceStyle::dark);
  // The screen is the same object throughout; the window's trait update alone has to restyle both
  // its item and the bar.
  window->updateTraits();
  EXPECT_EQ(screen->navigationItem().standardAppearance->backgroundColor,
            color(ColorTokens::backgroundColorSurfacePrimaryDefault, portica::ThemeMode::dark));
  EXPECT_EQ(navigation->navigationBar().tintColor(),
            color(ColorTokens::contentColorBase, portica::ThemeMode::dark));
}

}  // namespace
}  // namespace core
