// View controllers: the lazy view, containment, appearance through windows,
// traits and what the platform asks about.

#include <gtest/gtest.h>

#include "platform/graphics/user_interface_style.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/controllers/view.h"

namespace platform::ui::controllers::testing {
namespace {

// Puts view controllers through loading, containment, showing in a window and changes of style,
// and checks what they are told and in what order. Logging controllers share one log, so the order
// between a parent and its child is checked as well as the order within one controller. The small
// subclasses here count loads, keep the traits from before a change, or override the answers about
// orientation and status bar. Appearance follows the view tree of a window, while style overrides
// pass from parent to child and from presenter to presented.
class CustomViewController final : public ViewController {
 public:
  int loads = 0;

 protected:
  // Supplies its own view through setView in place of the default one. The size differs from the
  // screen's, so the test can tell which of the two it got.
  void loadView() override {
    ++loads;
    setView(std::make_shared<View>(Rect{0, 0, 123, 45}));
  }
};

class TraitRecordingController final : public ViewController {
 public:
  std::vector<TraitCollection> previous;

 protected:
  // Receives the traits from before the change; the new ones are already what traitCollection
  // returns.
  void traitCollectionDidChange(const TraitCollection& before) override {
    previous.push_back(before);
  }
};

class PortraitOnlyController final : public ViewController {
 public:
  std::shared_ptr<ViewController> visible;
  bool shouldAutorotate() const override { return false; }
  InterfaceOrientationMask supportedInterfaceOrientations() const override {
    return InterfaceOrientationMask::portrait();
  }
  StatusBarStyle preferredStatusBarStyle() const override { return StatusBarStyle::lightContent; }
  std::shared_ptr<ViewController> childViewControllerForStatusBarStyle() const override {
    return visible;
  }
};

using ViewControllers = ControllerTest;

TEST_F(ViewControllers, TheViewLoadsOnFirstUseOnceAndTellsTheController) {
  auto log = std::make_shared<Log>();
  auto controller = std::make_shared<LoggingController>("a", log);
  // Neither question may load the view. If one did, the load would happen here and not at the
  // first call of view.
  EXPECT_FALSE(controller->isViewLoaded());
  EXPECT_EQ(controller->viewIfLoaded(), nullptr);
  const auto view = controller->view();
  // The second call returns the same view, and the log below holds a single didLoad for both
  // calls.
  EXPECT_EQ(controller->view(), view);
  EXPECT_EQ(*log, (Log{"a didLoad"}));
  // The default view is the main screen's size.
  EXPECT_EQ(view->frame(), (Rect{0, 0, 390, 844}));

  auto custom = std::make_shared<CustomViewController>();
  EXPECT_EQ(custom->view()->frame(), (Rect{0, 0, 123, 45}));
  custom->view();
  EXPECT_EQ(custom->loads, 1);
}

TEST_F(ViewControllers, ContainmentTellsTheChildInOrderAndMovesItBetweenParents) {
  auto log = std::make_shared<Log>();
  auto parent = std::make_shared<ViewController>();
  auto other = std::make_shared<ViewController>();
  auto child = std::make_shared<LoggingController>("child", log);

  // addChild sends willMove by itself but leaves didMove to the caller, which is why the next line
  // calls it.
  parent->addChild(child);
  child->didMove(parent);
  EXPECT_EQ(child->parent(), parent);
  EXPECT_EQ(parent->children(), (std::vector<std::shared_ptr<ViewController>>{child}));
  parent->addChild(child);  // already there: nothing happens
  EXPECT_EQ(parent->children().size(), 1u);

  // Moving straight to another parent first ends the old containment, so the log gets
  // didMove(none) and then willMove for the new parent. No willMove(none) comes before them, and
  // no didMove follows, since the test does not call it.
  other->addChild(child);
  EXPECT_TRUE(parent->children().empty());
  EXPECT_EQ(child->parent(), other);
  // An ancestor cannot become a child.
  child->addChild(other);
  EXPECT_TRUE(child->children().empty());

  // Removal mirrors adding: the caller announces it with willMove(nullptr), and removeFromParent
  // sends the closing didMove(none).
  child->willMove(nullptr);
  child->removeFromParent();
  child->removeFromParent();  // no parent any more: nothing happens
  EXPECT_EQ(child->parent(), nullptr);
  EXPECT_EQ(*log, (Log{"child willMove", "child didMove", "child didMove(none)", "child willMove",
                       "child willMove(none)", "child didMove(none)"}));
}

TEST_F(ViewControllers, TheNavigationControllerIsTheNearestAmongTheAncestors) {
  auto navigation = std::make_shared<NavigationController>();
  auto screen = std::make_shared<ViewController>();
  auto inner = std::make_shared<ViewController>();
  // Setting the stack makes the navigation controller the parent of screen, so inner finds it two
  // steps up.
  navigation->setViewControllers({screen}, false);
  screen->addChild(inner);
  EXPECT_EQ(inner->navigationController(), navigation);
  EXPECT_EQ(screen->navigationController(), navigation);
  // The search begins at the parent, so a navigation controller does not find itself.
  EXPECT_EQ(navigation->navigationController(), nullptr);
}

TEST_F(ViewControllers, ControllersAppearWithTheirWindowAndChildrenWithTheirShownParent) {
  auto log = std::make_shared<Log>();
  auto root = std::make_shared<LoggingController>("root", log);
  auto early = std::make_shared<LoggingController>("early", log);
  root->addChild(early);
  root->view()->addSubview(early->view());
  early->didMove(root);
  // Drops the entries for loading and moving, so that only the appearance calls are left to
  // compare.
  log->clear();

  auto window = show(root);
  // The whole tree gets willAppear, parent first, before any controller gets didAppear.
  // Disappearing keeps the same order.
  EXPECT_EQ(*log,
            (Log{"root willAppear", "early willAppear", "root didAppear", "early didAppear"}));
  log->clear();

  // Added to a shown parent: appears at once; taken out: disappears.
  auto late = std::make_shared<LoggingController>("late", log);
  root->addChild(late);
  // The view is first asked for here, so didLoad comes after willMove. Adding it to the shown tree
  // is what makes the controller appear; didMove is not called and is not needed for that.
  root->view()->addSubview(late->view());
  late->view()->removeFromSuperview();
  EXPECT_EQ(*log, (Log{"late willMove", "late didLoad", "late willAppear", "late didAppear",
                       "late willDisappear", "late didDisappear"}));
  EXPECT_EQ(late->appearance(), ViewController::Appearance::disappeared);
  log->clear();

  // The late controller is still a child of root, but its view has left the tree, so it is not
  // told again and only root and early are in the log.
  window->setRootViewController(nullptr);
  EXPECT_EQ(*log, (Log{"root willDisappear", "early willDisappear", "root didDisappear",
                       "early didDisappear"}));
}

TEST_F(ViewControllers, TheStyleComesFromTheNearestOverrideElseTheCurrentStyle) {
  // Fixes the current style for the test, so the result does not depend on what was set before.
  ScopedUserInterfaceStyle light(UserInterfaceStyle::light);
  auto parent = std::make_shared<ViewController>();
  auto child = std::make_shared<TraitRecordingController>();
  parent->addChild(child);
  child->view();
  EXPECT_EQ(child->traitCollection().userInterfaceStyle, UserInterfaceStyle::light);
  EXPECT_FALSE(child->hasInheritedStyleOverride());

  parent->setOverrideUserInterfaceStyle(UserInterfaceStyle::dark);
  EXPECT_EQ(child->traitCollection().userInterfaceStyle, UserInterfaceStyle::dark);
  EXPECT_TRUE(child->hasInheritedStyleOverride());
  child->setOverrideUserInterfaceStyle(UserInterfaceStyle::light);
  EXPECT_EQ(child->traitCollection().userInterfaceStyle, UserInterfaceStyle::light);
  // The parent's override took the child from light to dark, and its own took it back to light.
  // Each entry is the style before the change, hence light and then dark.
  ASSERT_EQ(child->previous.size(), 2u);
  EXPECT_EQ(child->previous[0].userInterfaceStyle, UserInterfaceStyle::light);
  EXPECT_EQ(child->previous[1].userInterfaceStyle, UserInterfaceStyle::dark);

  // A presented controller takes its presenter's override.
  auto presented = std::make_shared<ViewController>();
  // The presented controller is not a child of its presenter, so the override has to reach it
  // through the presentation.
  parent->present(presented, false);
  EXPECT_EQ(presented->traitCollection().userInterfaceStyle, UserInterfaceStyle::dark);
}

TEST_F(ViewControllers, AWindowTellsItsControllersWhenTheCurrentStyleChanges) {
  ScopedUserInterfaceStyle light(UserInterfaceStyle::light);
  auto root = std::make_shared<TraitRecordingController>();
  auto window = show(root);
  {
    ScopedUserInterfaceStyle dark(UserInterfaceStyle::dark);
    // The controller is told when the window updates its traits, by comparison with what it had
    // before; the second call finds dark already in place.
    window->updateTraits();
    window->updateTraits();  // no new change: nothing more
    EXPECT_EQ(root->traitCollection().userInterfaceStyle, UserInterfaceStyle::dark);
  }
  // The dark scope is over by now, but the window has not updated its traits since, so there is
  // still just the one change.
  ASSERT_EQ(root->previous.size(), 1u);
  EXPECT_EQ(root->previous[0].userInterfaceStyle, UserInterfaceStyle::light);
}

TEST_F(ViewControllers, OrientationsAndStatusBarStyleAreWhatTheControllerSays) {
  ViewController plain;
  EXPECT_TRUE(plain.shouldAutorotate());
  EXPECT_EQ(plain.supportedInterfaceOrientations(), InterfaceOrientationMask::allButUpsideDown());
  EXPECT_FALSE(
      plain.supportedInterfaceOrientations().contains(InterfaceOrientation::portraitUpsideDown));
  EXPECT_EQ(plain.preferredInterfaceOrientationForPresentation(), InterfaceOrientation::portrait);
  EXPECT_EQ(plain.preferredStatusBarStyle(), StatusBarStyle::defaultStyle);

  PortraitOnlyController portrait;
  portrait.visible = std::make_shared<ViewController>();
  // Asked through the base class, as a caller that knows only ViewController would, so the answers
  // show that the overrides take effect.
  const ViewController& asked = portrait;
  EXPECT_FALSE(asked.shouldAutorotate());
  EXPECT_TRUE(asked.supportedInterfaceOrientations().contains(InterfaceOrientation::portrait));
  EXPECT_FALSE(
      asked.supportedInterfaceOrientations().contains(InterfaceOrientation::landscapeLeft));
  EXPECT_EQ(asked.preferredStatusBarStyle(), StatusBarStyle::lightContent);
  EXPECT_EQ(asked.childViewControllerForStatusBarStyle(), portrait.visible);
}

TEST_F(ViewControllers, AdditionalSafeAreaInsetsAddToTheViewsOwn) {
  auto controller = std::make_shared<ViewController>();
  controller->setAdditionalSafeAreaInsets({0, 0, 166, 0});
  auto window = show(controller);
  window->setSafeAreaInsets({47, 0, 34, 0});
  // The window's insets and the controller's add up side by side: 34 + 166 = 200 at the bottom,
  // while the top keeps its 47.
  EXPECT_EQ(controller->view()->safeAreaInsets(), (EdgeInsets{47, 0, 200, 0}));
  // Clearing the addition takes effect at once, without the window setting its insets again, and
  // leaves the window's own 34.
  controller->setAdditionalSafeAreaInsets({});
  EXPECT_EQ(controller->view()->safeAreaInsets(), (EdgeInsets{47, 0, 34, 0}));
}

}  // namespace
}  // namespace platform::ui::controllers::testing
