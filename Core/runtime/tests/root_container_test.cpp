/*
 * Drives a root container through its loading screen, a set step and a step taken out, and checks
 * the child controllers, the view stack and what the screen reader can reach. Tests that need a
 * window call show() first and keep what it returns in a local. After set() or showLoading() they
 * call advance() before looking at the result. The table test at the end goes further, and follows
 * a controller presented over a step until nothing of it is left on the window.
 */
#include <gtest/gtest.h>

#include "Core/runtime/root_container_view_controller.h"
#include "Core/ui/presentation/corvane_navigation_controller.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/controllers/tests/controller_test_support.h"

namespace core {
namespace {

using platform::ui::controllers::ViewController;
using Children = std::vector<std::shared_ptr<ViewController>>;

class RootContainerTest : public platform::ui::controllers::testing::ControllerTest {
 protected:
  // Made anew for each test, since gtest builds a fixture per test; the table test below also
  // replaces it per row.
  std::shared_ptr<RootContainerViewController> root =
      std::make_shared<RootContainerViewController>(tokenry::TokensTheme());
};

TEST_F(RootContainerTest, ShowsTheLoadingScreenWithItsSpinnerLabel) {
  auto window = show(root);
  EXPECT_EQ(root->children(), Children{root->loadingScreen()});
  const auto elements = platform::ui::readingOrder(*root->loadingScreen()->tree()->root());
  // Fatal on purpose, because the next line indexes the first element.
  ASSERT_EQ(elements.size(), 1u);
  EXPECT_EQ(elements[0].label, "Loading");
  EXPECT_FALSE(root->shouldAutorotate());
}

TEST_F(RootContainerTest, SettingTwiceLeavesTheLoadingScreenAndTheSecondController) {
  auto window = show(root);
  auto first = std::make_shared<CorvaneNavigationController>(false);
  auto second = std::make_shared<CorvaneNavigationController>(false);
  root->set(first);
  // No advance() lies between the two calls, so the second controller arrives before anything the
  // first set() left pending has run.
  root->set(second);
  advance(0);
  EXPECT_EQ(root->children(), (Children{root->loadingScreen(), second}));
  // The step's view is on top; the loading screen is hidden from the screen reader.
  EXPECT_EQ(root->view()->subviews().back(), second->view());
  EXPECT_EQ(first->parent(), nullptr);
  // A view can outlive its controller's removal, so parent and superview are checked separately.
  EXPECT_EQ(first->view()->superview(), nullptr);
  EXPECT_TRUE(root->loadingScreen()->view()->accessibilityElementsHidden());
}

TEST_F(RootContainerTest, ShowLoadingLeavesOnlyTheLoadingScreenVisibleToTheScreenReader) {
  auto window = show(root);
  root->set(std::make_shared<CorvaneNavigationController>(false));
  advance(0);
  root->showLoading();
  advance(0);
  EXPECT_EQ(root->children(), Children{root->loadingScreen()});
  // One subview means the step's view left together with its controller, which the children alone
  // would not show.
  EXPECT_EQ(root->view()->subviews().size(), 1u);
  EXPECT_FALSE(root->loadingScreen()->view()->accessibilityElementsHidden());
}

TEST_F(RootContainerTest, AStepSetBeforeTheViewLoadedStillLiesAboveTheLoadingScreen) {
  auto navigation = std::make_shared<CorvaneNavigationController>(false);
  // There is no show() here, so the step comes before the container is in a window.
  root->set(navigation);
  advance(0);
  EXPECT_EQ(root->children(), (Children{root->loadingScreen(), navigation}));
  EXPECT_EQ(root->view()->subviews().back(), navigation->view());
}

// What a step shows over itself (the leave alert, a modal) lies on the
// window, outside the step's view: the step taken out takes it along, though
// something else (its module, a closure) may still hold it.
TEST_F(RootContainerTest, AStepTakenOutTakesWhatItAndItsScreensPresentOffTheWindow) {
  struct Row {
    const char* name;
    bool byTheStepsScreen;
    bool stillSlidingIn;
  };
  // The rows cross two flags: who presents, and whether the slide is cut short.
  for (const Row& row :
       {Row{"the step's, shown", false, false}, Row{"the step's, sliding in", false, true},
        Row{"its screen's, shown", true, false}, Row{"its screen's, sliding in", true, true}}) {
    SCOPED_TRACE(row.name);
    // A fresh container per row keeps one row's children and presentations out of the next.
    root = std::make_shared<RootContainerViewController>(tokenry::TokensTheme());
    auto window = show(root);
    auto step = std::make_shared<CorvaneNavigationController>(false);
    const auto screen = std::make_shared<ViewController>();
    step->setViewControllers({screen}, false);
    root->set(step);
    advance(1);
    const auto up = std::make_shared<ViewController>();
    up->setModalPresentationStyle(
        platform::ui::controllers::ModalPresentationStyle::overFullScreen);
    ViewController& presenter = row.byTheStepsScreen ? *screen : *step;
    ASSERT_TRUE(presenter.present(up, true));
    if (!row.stillSlidingIn) advance(1);
    // Proves the presented view did reach the window; otherwise the null check after showLoading()
    // would pass without showing anything.
    ASSERT_NE(up->view()->window(), nullptr);

    root->showLoading();
    advance(0);
    EXPECT_EQ(root->children(), Children{root->loadingScreen()});
    EXPECT_EQ(up->presentingViewController(), nullptr);
    EXPECT_FALSE(presenter.hasPresentedViewController());
    EXPECT_EQ(up->view()->window(), nullptr) << "still in the window";
    EXPECT_EQ(up->appearance(), ViewController::Appearance::disappeared);
    // The one subview left is the container's own.
    EXPECT_EQ(window->subviews().size(), 1u) << "a container is left on the window";
    // Its slide's end, had it one, changes nothing.
    advance(1);
    EXPECT_EQ(up->presentingViewController(), nullptr);
  }
}

TEST_F(RootContainerTest, ATransitionEndingAfterTheContainerIsGoneDoesNothing) {
  auto navigation = std::make_shared<CorvaneNavigationController>(false);
  root->set(navigation);
  // Dropped before advance(0), so whatever set() left pending runs with the fixture's reference
  // gone.
  root.reset();
  advance(0);
  // Getting here without a crash is the whole check.
  SUCCEED();
}

}  // namespace
}  // namespace core
