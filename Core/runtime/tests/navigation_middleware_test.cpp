// The step's navigation middleware on a real navigation controller in a
// window: the buttons its decorator puts in place, presentations through its
// queue, the forced light or dark mode and the root screen.

#include "Core/runtime/navigation_middleware.h"

#include <gtest/gtest.h>

#include "Core/runtime/corvane_hosting_controller.h"
#include "Core/runtime/navigation_decorator.h"
#include "Core/ui/presentation/corvane_navigation_controller.h"
#include "platform/ui/controllers/navigation_item.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/input/tests/window_test_support.h"
#include "platform/ui/text.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using platform::UserInterfaceStyle;
using platform::ui::controllers::BarButtonItem;
using platform::ui::controllers::ViewController;
using platform::ui::controllers::Window;

class NavigationMiddlewareTest : public platform::ui::controllers::testing::WindowTest {
 protected:
  std::shared_ptr<CorvaneNavigationController> navigation =
      std::make_shared<CorvaneNavigationController>(false);
  std::shared_ptr<Window> window = show(navigation);
  int exits = 0;

  std::shared_ptr<NavigationMiddleware> makeMiddleware(
      bool showExitButton, std::optional<portica::ThemeMode> mode = std::nullopt) {
    std::optional<portica::Theme> theme;
    if (mode) {
      theme = portica::Theme();
      theme->mode = mode;
    }
    return std::make_shared<NavigationMiddleware>(navigation, theme, showExitButton,
                                                  [this] { ++exits; });
  }
  // Lets a presentation or dismissal finish and its completion run.
  void settle() {
    advance(1);
    runMainQueueTurn();
    runMainQueueTurn();
  }
};

std::shared_ptr<ViewController> controllerWithLeftItem() {
  auto controller = std::make_shared<ViewController>();
  controller->navigationItem().setLeftBarButtonItem(
      std::make_shared<BarButtonItem>(std::string("Menu"), std::nullopt, [] {}));
  return controller;
}

// Escape takes it too.
bool isExitButton(const std::shared_ptr<BarButtonItem>& item) {
  return item && item->accessibilityIdentifier() == "exit" && item->imageName() == "exit" &&
         !item->title() && item->closesScreen();
}

struct DecoratorStateCase {
  const char* name;
  bool showExitButton;
  bool laterScreen;
  bool keepsLeftItem;
  bool exitOnTheRight;
};

class NavigationDecoratorStates : public NavigationMiddlewareTest,
                                  public ::testing::WithParamInterface<DecoratorStateCase> {};

TEST_P(NavigationDecoratorStates, PutTheExitButtonWhereTheStateSays) {
  const auto& row = GetParam();
  auto middleware = makeMiddleware(row.showExitButton);
  auto first = controllerWithLeftItem();
  auto later = controllerWithLeftItem();
  middleware->setRootViewController(first, true);
  middleware->push(later, false);

  const auto& screen = row.laterScreen ? later : first;
  const auto& item = screen->navigationItem();
  EXPECT_EQ(item.leftBarButtonItem() != nullptr, row.keepsLeftItem);
  EXPECT_EQ(isExitButton(item.rightBarButtonItem()), row.exitOnTheRight);
  if (!row.exitOnTheRight) {
    EXPECT_EQ(item.rightBarButtonItem(), nullptr);
  }
  EXPECT_EQ(middleware->decorator().currentNavigationBarStyle(),
            row.showExitButton ? NavigationBarPresentationStyle::backAndExitButton
                               : NavigationBarPresentationStyle::backButtonOnly);
}

INSTANTIATE_TEST_SUITE_P(
    ExitOnOrOff, NavigationDecoratorStates,
    ::testing::Values(
        DecoratorStateCase{"ExitOnFirstScreenClearsLeftAndShowsExit", true, false, false, true},
        DecoratorStateCase{"ExitOnLaterScreenKeepsBackAndShowsExit", true, true, true, true},
        DecoratorStateCase{"ExitOffFirstScreenChangesNothing", false, false, true, false},
        DecoratorStateCase{"ExitOffLaterScreenShowsOnlyTheBackButton", false, true, true, false}),
    kit::testing::RowName());

TEST_F(NavigationMiddlewareTest, TheExitButtonRunsOnUserExitAndIsLabelledExitByDefault) {
  auto middleware = makeMiddleware(true);
  auto first = std::make_shared<ViewController>();
  middleware->setRootViewController(first, true);
  const auto& exit = first->navigationItem().rightBarButtonItem();
  ASSERT_TRUE(isExitButton(exit));
  EXPECT_EQ(exit->accessibilityLabel(), "Exit");
  settle();
  tapInWindow(*window, "exit");
  EXPECT_EQ(exits, 1);
}

TEST_F(NavigationMiddlewareTest, TheLabelSetBeforeTheFirstScreenIsKeptALaterOneIsNot) {
  auto middleware = makeMiddleware(true);
  middleware->setExitAccessibilityLabel("Leave");
  auto first = std::make_shared<ViewController>();
  middleware->setRootViewController(first, true);
  middleware->setExitAccessibilityLabel("Too late");
  auto later = std::make_shared<ViewController>();
  middleware->push(later, false);
  EXPECT_EQ(first->navigationItem().rightBarButtonItem()->accessibilityLabel(), "Leave");
  EXPECT_EQ(later->navigationItem().rightBarButtonItem()->accessibilityLabel(), "Leave");
  EXPECT_EQ(middleware->exitAccessibilityLabel(), "Too late");
}

TEST_F(NavigationMiddlewareTest, SetRootViewControllerWithoutBarHidesItAndLeavesOneController) {
  auto middleware = makeMiddleware(true);
  navigation->setViewControllers(
      {std::make_shared<ViewController>(), std::make_shared<ViewController>()}, false);
  auto root = std::make_shared<ViewController>();
  middleware->setRootViewController(root, false);
  EXPECT_TRUE(navigation->isNavigationBarHidden());
  ASSERT_EQ(navigation->viewControllers().size(), 1u);
  EXPECT_EQ(navigation->viewControllers().front(), root);

  middleware->setRootViewController(std::make_shared<ViewController>(), true);
  EXPECT_FALSE(navigation->isNavigationBarHidden());
}

TEST_F(NavigationMiddlewareTest, ViewsAreWrappedInHostingControllersOnTheStack) {
  auto middleware = makeMiddleware(false);
  middleware->setRootView(platform::ui::Text("root"), true);
  middleware->push(platform::ui::Text("next"), false, std::nullopt,
                   NavigationBarStyle::transparent);
  ASSERT_EQ(navigation->viewControllers().size(), 2u);
  auto root = std::dynamic_pointer_cast<CorvaneHostingController>(navigation->viewControllers()[0]);
  auto next = std::dynamic_pointer_cast<CorvaneHostingController>(navigation->viewControllers()[1]);
  ASSERT_NE(root, nullptr);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(root->navigationBarStyle(), NavigationBarStyle::solid);
  EXPECT_EQ(next->navigationBarStyle(), NavigationBarStyle::transparent);
  middleware->pop(false);
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(NavigationMiddlewareTest, ADarkThemeIsForcedOnWrappedViewsAndPresentedControllers) {
  platform::ScopedUserInterfaceStyle light(UserInterfaceStyle::light);
  auto middleware = makeMiddleware(false, portica::ThemeMode::dark);
  EXPECT_EQ(middleware->userInterfaceStyle(), UserInterfaceStyle::dark);
  middleware->setRootView(platform::ui::Text("root"), true);
  auto root = std::dynamic_pointer_cast<CorvaneHostingController>(navigation->viewControllers()[0]);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->overrideUserInterfaceStyle(), UserInterfaceStyle::dark);
  EXPECT_EQ(root->tokensTheme().mode(), portica::ThemeMode::dark);

  auto bare = std::make_shared<ViewController>();
  middleware->present(bare, false, false, {});
  EXPECT_EQ(navigation->presentedViewController(), bare);
  EXPECT_EQ(bare->overrideUserInterfaceStyle(), UserInterfaceStyle::dark);
  EXPECT_EQ(bare->traitCollection().userInterfaceStyle, UserInterfaceStyle::dark);
}

TEST_F(NavigationMiddlewareTest, APresentedViewIsWrappedInTheDarkStyleWithASolidBar) {
  platform::ScopedUserInterfaceStyle light(UserInterfaceStyle::light);
  auto middleware = makeMiddleware(true, portica::ThemeMode::dark);
  middleware->present(platform::ui::Text("sheet"), true, false, {});
  auto presented =
      std::dynamic_pointer_cast<CorvaneNavigationController>(navigation->presentedViewController());
  ASSERT_NE(presented, nullptr);
  EXPECT_EQ(presented->overrideUserInterfaceStyle(), UserInterfaceStyle::dark);
  // The embedded screen's bar takes the system background of the dark style.
  EXPECT_EQ(presented->navigationBar().backgroundColor(), platform::UIColor(0, 0, 0, 1));
  auto screen =
      std::dynamic_pointer_cast<CorvaneHostingController>(presented->viewControllers()[0]);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->overrideUserInterfaceStyle(), UserInterfaceStyle::dark);
  EXPECT_EQ(screen->tokensTheme().mode(), portica::ThemeMode::dark);
  EXPECT_EQ(screen->navigationBarStyle(), NavigationBarStyle::solid);
  EXPECT_EQ(screen->navigationItem().rightBarButtonItem()->accessibilityIdentifier(), "done");
}

TEST_F(NavigationMiddlewareTest, WithoutAThemeModeNothingIsForced) {
  auto middleware = makeMiddleware(false, std::nullopt);
  EXPECT_EQ(middleware->userInterfaceStyle(), std::nullopt);
  middleware->setRootView(platform::ui::Text("root"), true);
  auto embedded = std::make_shared<ViewController>();
  middleware->present(embedded, true, false, {});
  EXPECT_EQ(navigation->viewControllers()[0]->overrideUserInterfaceStyle(),
            UserInterfaceStyle::unspecified);
  ASSERT_NE(navigation->presentedViewController(), nullptr);
  EXPECT_EQ(navigation->presentedViewController()->overrideUserInterfaceStyle(),
            UserInterfaceStyle::unspecified);
}

TEST_F(NavigationMiddlewareTest, AForcedStyleIsAppliedToAPushedController) {
  auto middleware = makeMiddleware(false);
  middleware->setRootViewController(std::make_shared<ViewController>(), true);
  auto pushed = std::make_shared<ViewController>();
  middleware->push(pushed, false, UserInterfaceStyle::dark);
  EXPECT_EQ(pushed->overrideUserInterfaceStyle(), UserInterfaceStyle::dark);
  auto plain = std::make_shared<ViewController>();
  middleware->push(plain, false);
  EXPECT_EQ(plain->overrideUserInterfaceStyle(), UserInterfaceStyle::unspecified);
}

TEST_F(NavigationMiddlewareTest, AnEmbeddedPresentationGetsItsNavigationControllerAndDoneButton) {
  auto middleware = makeMiddleware(true);
  auto screen = controllerWithLeftItem();
  middleware->present(screen, true, false, {});
  auto presented =
      std::dynamic_pointer_cast<CorvaneNavigationController>(navigation->presentedViewController());
  ASSERT_NE(presented, nullptr);
  EXPECT_TRUE(presented->presentsModal());
  ASSERT_EQ(presented->viewControllers().size(), 1u);
  EXPECT_EQ(presented->viewControllers()[0], screen);
  EXPECT_EQ(presented->navigationBar().backgroundColor(), platform::UIColor(1, 1, 1, 1));
  EXPECT_EQ(screen->navigationItem().leftBarButtonItem(), nullptr);
  const auto& done = screen->navigationItem().rightBarButtonItem();
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->systemItem(), BarButtonItem::SystemItem::done);
  EXPECT_EQ(done->accessibilityIdentifier(), "done");
  // Presenting does not count as a decorated screen of the stack.
  EXPECT_EQ(middleware->decorator().currentNavigationBarStyle(),
            NavigationBarPresentationStyle::exitButtonOnly);

  settle();
  tapInWindow(*window, "done");
  settle();
  EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

TEST_F(NavigationMiddlewareTest, APresentationWhileAnotherModalIsShownWaitsForItsDismissal) {
  auto middleware = makeMiddleware(false);
  auto alert = std::make_shared<ViewController>();
  navigation->present(alert, false);
  settle();

  auto screen = std::make_shared<ViewController>();
  int presented = 0;
  middleware->present(screen, true, false, [&] { ++presented; });
  settle();
  EXPECT_EQ(navigation->presentedViewController(), alert);

  middleware->dismiss(false);
  ASSERT_TRUE(runMainQueueUntil([&] { return presented == 1; }));
  ASSERT_NE(navigation->presentedViewController(), nullptr);
  EXPECT_EQ(navigation->presentedViewController()->children().front(), screen);
}

TEST_F(NavigationMiddlewareTest, DismissWithCompletionRunsItAfterTheDeferredOneWasResumed) {
  auto middleware = makeMiddleware(false);
  auto first = std::make_shared<ViewController>();
  middleware->present(first, false, false, {});
  settle();
  auto second = std::make_shared<ViewController>();
  middleware->present(second, false, false, {});
  bool completed = false;
  middleware->dismiss(false, [&] {
    completed = true;
    EXPECT_EQ(navigation->presentedViewController(), second);
  });
  ASSERT_TRUE(runMainQueueUntil([&] { return completed; }));
}

TEST_F(NavigationMiddlewareTest, AfterPreventFurtherPresentationsNothingMoreIsPresented) {
  auto middleware = makeMiddleware(false);
  auto first = std::make_shared<ViewController>();
  middleware->present(first, false, false, {});
  settle();
  auto deferred = std::make_shared<ViewController>();
  middleware->present(deferred, false, false, [] { ADD_FAILURE() << "deferred presented"; });
  middleware->preventFurtherPresentations();
  middleware->dismiss(false);
  settle();
  EXPECT_EQ(navigation->presentedViewController(), nullptr);
  middleware->present(std::make_shared<ViewController>(), false, false,
                      [] { ADD_FAILURE() << "presented after closing"; });
  middleware->resumeDeferredPresentation();
  settle();
  EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

TEST_F(NavigationMiddlewareTest, TheDoneButtonDoesNothingOnceTheMiddlewareIsGone) {
  auto middleware = makeMiddleware(false);
  auto screen = std::make_shared<ViewController>();
  middleware->present(screen, false, false, {});
  settle();
  // Shown without a bar: no person reaches the item, its closure is what
  // is checked.
  auto done = screen->navigationItem().rightBarButtonItem();
  middleware.reset();
  done->tap();
  settle();
  EXPECT_EQ(navigation->presentedViewController(), screen);
}

}  // namespace
}  // namespace core
