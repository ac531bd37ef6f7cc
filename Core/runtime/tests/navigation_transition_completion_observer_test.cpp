// The end of the navigation transition that shows a declarative screen.

#include "Core/runtime/navigation_transition_completion_observer.h"

#include <gtest/gtest.h>

#include "Core/runtime/corvane_hosting_controller.h"
#include "Core/ui/presentation/corvane_navigation_controller.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/text.h"

namespace core {
namespace {

using platform::ui::controllers::ViewController;
using platform::ui::controllers::Window;

class TransitionCompletionObserverTest : public platform::ui::controllers::testing::ControllerTest {
 protected:
  std::shared_ptr<CorvaneNavigationController> navigation =
      std::make_shared<CorvaneNavigationController>(false);
  int completions = 0;

  std::shared_ptr<CorvaneHostingController> observedScreen(std::function<void()> action) {
    return CorvaneHostingController::make(
        onNavigationTransitionCompleted(platform::ui::Text("screen"), std::move(action)),
        std::nullopt, NavigationBarStyle::solid, tokenry::TokensTheme());
  }
};

TEST_F(TransitionCompletionObserverTest, TheActionRunsOnceWhenThePushHasEnded) {
  navigation->setViewControllers({std::make_shared<ViewController>()}, false);
  auto window = show(navigation);
  auto screen = observedScreen([this] { ++completions; });
  navigation->pushViewController(screen, true);
  screen->view()->layoutIfNeeded();
  EXPECT_EQ(completions, 0);
  advance(0.2);
  EXPECT_EQ(completions, 0);
  advance(0.15);
  EXPECT_EQ(completions, 1);
  advance(1);
  runMainQueueTurn();
  EXPECT_EQ(completions, 1);
}

TEST_F(TransitionCompletionObserverTest, WithoutATransitionTheActionRunsAsTheScreenAppears) {
  auto screen = observedScreen([this] { ++completions; });
  auto window = show(screen);
  screen->view()->layoutIfNeeded();
  EXPECT_EQ(completions, 1);
}

TEST_F(TransitionCompletionObserverTest, AnUpdatedActionIsNotTakenUp) {
  navigation->setViewControllers({std::make_shared<ViewController>()}, false);
  auto window = show(navigation);
  auto screen = observedScreen([this] { ++completions; });
  navigation->pushViewController(screen, false);
  screen->view()->layoutIfNeeded();
  ASSERT_EQ(completions, 1);

  int updated = 0;
  screen->setRootView(
      onNavigationTransitionCompleted(platform::ui::Text("screen"), [&] { ++updated; }));
  screen->tree()->update();
  navigation->pushViewController(std::make_shared<ViewController>(), false);
  navigation->popViewController(false);
  advance(1);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(updated, 0);
}

}  // namespace
}  // namespace core
