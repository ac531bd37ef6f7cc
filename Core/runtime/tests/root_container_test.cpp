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
  std::shared_ptr<RootContainerViewController> root =
      std::make_shared<RootContainerViewController>(tokenry::TokensTheme());
};

TEST_F(RootContainerTest, ShowsTheLoadingScreenWithItsSpinnerLabel) {
  auto window = show(root);
  EXPECT_EQ(root->children(), Children{root->loadingScreen()});
  const auto elements = platform::ui::readingOrder(*root->loadingScreen()->tree()->root());
  ASSERT_EQ(elements.size(), 1u);
  EXPECT_EQ(elements[0].label, "Loading");
  EXPECT_FALSE(root->shouldAutorotate());
}

TEST_F(RootContainerTest, SettingTwiceLeavesTheLoadingScreenAndTheSecondController) {
  auto window = show(root);
  auto first = std::make_shared<CorvaneNavigationController>(false);
  auto second = std::make_shared<CorvaneNavigationController>(false);
  root->set(first);
  root->set(second);
  advance(0);
  EXPECT_EQ(root->children(), (Children{root->loadingScreen(), second}));
  // The step's view is on top; the loading screen is hidden from the screen reader.
  EXPECT_EQ(root->view()->subviews().back(), second->view());
  EXPECT_EQ(first->parent(), nullptr);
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
  EXPECT_EQ(root->view()->subviews().size(), 1u);
  EXPECT_FALSE(root->loadingScreen()->view()->accessibilityElementsHidden());
}

TEST_F(RootContainerTest, AStepSetBeforeTheViewLoadedStillLiesAboveTheLoadingScreen) {
  auto navigation = std::make_shared<CorvaneNavigationController>(false);
  root->set(navigation);
  advance(0);
  EXPECT_EQ(root->children(), (Children{root->loadingScreen(), navigation}));
  EXPECT_EQ(root->view()->subviews().back(), navigation->view());
}

TEST_F(RootContainerTest, ATransitionEndingAfterTheContainerIsGoneDoesNothing) {
  auto navigation = std::make_shared<CorvaneNavigationController>(false);
  root->set(navigation);
  root.reset();
  advance(0);
  SUCCEED();
}

}  // namespace
}  // namespace core
