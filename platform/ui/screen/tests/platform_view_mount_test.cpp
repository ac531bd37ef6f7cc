// Platform views in hosted trees: mounted among the hosting view's subviews
// at their node's frame, attached and detached as their screen enters and
// leaves the window, gone with their node, and read by the screen reader.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/accessibility.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/observable_object.h"
#include "platform/ui/platform_view.h"
#include "platform/ui/screen/window_painter.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"
#include "tests/support/row_name.h"

namespace platform::ui::controllers::testing {
namespace {

// Notes each move into or out of a window.
class MountProbeView final : public View {
 public:
  explicit MountProbeView(std::shared_ptr<Log> log) : log_(std::move(log)) {}

 protected:
  // Relies on window() already giving the new value when the hook runs: non-null on entering, null
  // on leaving. One entry is logged for each call, so an extra move during a transition would show
  // up as an extra entry.
  void didMoveToWindow() override { log_->push_back(window() ? "attached" : "detached"); }

 private:
  std::shared_ptr<Log> log_;
};

struct MountProbe {
  using PlatformView = MountProbeView;
  // Shared with the test, so entries stay readable after the view has gone.
  std::shared_ptr<Log> log;
  std::shared_ptr<MountProbeView> makeView(PlatformViewContext<MountProbe>& /*context*/) const {
    return std::make_shared<MountProbeView>(log);
  }
  // Left empty because the probe's state is fixed; its position comes from the layout of the tree,
  // not from updates.
  void updateView(MountProbeView& /*view*/, PlatformViewContext<MountProbe>& /*context*/) const {}
};

class MountSpacing final : public ObservableObject {
 public:
  // The starting height of the bar. The mount test later sets 160, which must move the probe down
  // by 160 - 100 = 60 points.
  Published<double> top{*this, 100};
};

// A bar of `top` points, the probe at 200 by 150 below it, then space.
struct MountScreen {
  std::shared_ptr<MountSpacing> spacing;
  std::shared_ptr<Log> log;
  ui::View body() const {
    // Observing the model makes the body depend on it: a later change of `top` leads to a new body
    // and layout without touching the screen.
    auto model = useObservedObject(spacing);
    return VStack(
        {.spacing = 0},
        {ui::View(Color{1, 0, 0, 1}).frame(std::nullopt, model->top.get()),
         PlatformViewWrapper(MountProbe{log}).frame(200, 150).accessibilityLabel("Preview"),
         Spacer()});
  }
};

class PlatformViewMount;
struct MountRow {
  std::string name;
  // Called twice on the same fixture, before and after `hide`, so both functions must work on a
  // screen that has been shown before.
  std::function<void(PlatformViewMount&)> show;
  std::function<void(PlatformViewMount&)> hide;
};

class PlatformViewMount : public ControllerTest, public ::testing::WithParamInterface<MountRow> {
 protected:
  // Brings a transition to rest before anything is compared: time passes for the animated rows,
  // then queued main-thread work runs, then the layout that work asked for is done.
  void settle() {
    advance(1);
    runMainQueueTurn();
    window->layoutIfNeeded();
  }
  Node& probeNode() {
    auto* node = ui::testing::findFirst(*screen->tree()->root(), "PlatformView");
    EXPECT_NE(node, nullptr);
    return *node;
  }

 public:
  // These members are public so that the row lambdas can reach them. Their order matters: members
  // are initialised as declared, and `screen` takes `spacing` and `log`, while `window` takes
  // `navigation`.
  std::shared_ptr<Log> log = std::make_shared<Log>();
  std::shared_ptr<MountSpacing> spacing = std::make_shared<MountSpacing>();
  std::shared_ptr<HostingController> screen =
      std::make_shared<HostingController>(MountScreen{spacing, log});
  // Starts with a plain root controller, so the probe's screen can be pushed over something and
  // popped again.
  std::shared_ptr<NavigationController> navigation = [] {
    auto navigation = std::make_shared<NavigationController>();
    navigation->setViewControllers({std::make_shared<ViewController>()}, false);
    return navigation;
  }();
  std::shared_ptr<Window> window = show(navigation);
};

TEST_P(PlatformViewMount, FollowsItsScreenOntoAndOffTheWindowAndLeavesWithItsNode) {
  auto& fixture = *this;
  window->layoutIfNeeded();
  GetParam().show(fixture);
  settle();

  Node& node = probeNode();
  // Holding the view here keeps it alive past its node, which the last checks need.
  const auto view = mountedPlatformView(node);
  ASSERT_TRUE(view);
  EXPECT_EQ(view, PlatformViewImpl<MountProbe>::platformView(node));
  // Exactly one entry: even an animated way in must not detach and attach the view again.
  EXPECT_EQ(*log, Log{"attached"});
  EXPECT_EQ(view->window(), window);
  EXPECT_EQ(view->superview(), screen->view());
  // The responder chain runs through the hosting view to its controller.
  EXPECT_EQ(view->nextResponder(), screen->view());
  EXPECT_EQ(screen->view()->nextResponder(), screen);
  const Rect laidOut = view->frame();
  EXPECT_EQ(laidOut, node.frame());
  EXPECT_EQ(laidOut.size(), (Size{200, 150}));
  // The view's own origin, taken to window coordinates, must be the same point as its frame's
  // origin seen from the hosting view. This catches a view with the right frame under the wrong
  // parent.
  EXPECT_EQ(view->convert(Point{0, 0}, nullptr),
            screen->view()->convert(laidOut.origin(), nullptr));

  // A new layout of the tree moves it.
  spacing->top.set(160);
  // A turn of the main queue is enough here; there is no explicit update or layout call.
  runMainQueueTurn();
  EXPECT_EQ(view->frame(), (Rect{laidOut.x, laidOut.y + 60, 200, 150}));

  GetParam().hide(fixture);
  settle();
  // The probe leaves the window because the hosting view above it does, not because it is
  // unmounted.
  EXPECT_EQ(*log, (Log{"attached", "detached"}));
  EXPECT_EQ(view->window(), nullptr);
  EXPECT_EQ(view->superview(), screen->view()) << "still mounted while its screen is away";

  GetParam().show(fixture);
  settle();
  EXPECT_EQ(*log, (Log{"attached", "detached", "attached"}));
  EXPECT_EQ(view->window(), window);
  // The 60 points from the earlier change must survive the time off the window.
  EXPECT_EQ(view->frame(), (Rect{laidOut.x, laidOut.y + 60, 200, 150}));

  // The new root holds no platform view, so updating the tree removes the probe's node while the
  // screen itself is still in the window.
  screen->setRootView(Text("Gone"));
  screen->tree()->update();
  EXPECT_EQ(*log, (Log{"attached", "detached", "attached", "detached"}));
  EXPECT_EQ(view->superview(), nullptr);
  EXPECT_TRUE(screen->view()->subviews().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PlatformViewMount,
    ::testing::Values(
        MountRow{"pushed and popped",
                 [](PlatformViewMount& f) { f.navigation->pushViewController(f.screen, false); },
                 [](PlatformViewMount& f) { f.navigation->popViewController(false); }},
        MountRow{"pushed and popped with animations",
                 [](PlatformViewMount& f) { f.navigation->pushViewController(f.screen, true); },
                 [](PlatformViewMount& f) { f.navigation->popViewController(true); }},
        MountRow{"presented full screen and dismissed",
                 [](PlatformViewMount& f) {
                   f.screen->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
                   f.navigation->present(f.screen, true);
                 },
                 [](PlatformViewMount& f) { f.screen->dismiss(true); }},
        MountRow{"presented as a sheet and dismissed",
                 [](PlatformViewMount& f) {
                   // The style is set before presenting, in each `show`, so the second round asks
                   // for it again.
                   f.screen->setModalPresentationStyle(ModalPresentationStyle::pageSheet);
                   f.navigation->present(f.screen, false);
                 },
                 [](PlatformViewMount& f) { f.screen->dismiss(false); }}),
    kit::testing::RowName());

TEST_F(ControllerTest, APlatformViewIsAnElementOfTheAccessibilityTree) {
  auto log = std::make_shared<Log>();
  auto screen =
      std::make_shared<HostingController>(MountScreen{std::make_shared<MountSpacing>(), log});
  auto window = show(screen);
  window->layoutIfNeeded();
  Node* node = ui::testing::findFirst(*screen->tree()->root(), "PlatformView");
  ASSERT_TRUE(node);
  const auto elements = readingOrder(*screen->tree()->root());
  // Stopping here on a wrong size keeps the index below within range.
  ASSERT_EQ(elements.size(), 1u) << "the colour bar is no element";
  EXPECT_EQ(elements[0].label, "Preview");
  EXPECT_EQ(elements[0].frame, node->frame());
  EXPECT_EQ(mountedPlatformView(*node)->frame(), node->frame());
}

TEST_F(ControllerTest, APlatformViewOutsideAHostingControllerJoinsNothing) {
  auto log = std::make_shared<Log>();
  // This tree has no hosting view, so there is nothing to mount into.
  ui::testing::TestTree tree(MountScreen{std::make_shared<MountSpacing>(), log});
  Node* node = ui::testing::findFirst(tree.root(), "PlatformView");
  ASSERT_TRUE(node);
  // The view is made all the same and can be found through its node; just the lookup for mounted
  // views gives null.
  const auto view = PlatformViewImpl<MountProbe>::platformView(*node);
  ASSERT_TRUE(view);
  EXPECT_EQ(mountedPlatformView(*node), nullptr);
  EXPECT_EQ(view->superview(), nullptr);
  EXPECT_TRUE(log->empty());
}

// A platform view painted in green, at its node.
struct GreenProbe {
  using PlatformView = View;
  std::shared_ptr<View> makeView(PlatformViewContext<GreenProbe>& /*context*/) const {
    auto view = std::make_shared<View>();
    view->setBackgroundColor(UIColor{0, 1, 0, 1});
    return view;
  }
  void updateView(View& /*view*/, PlatformViewContext<GreenProbe>& /*context*/) const {}
};

// What a tree lays over a platform view stays on top of it: the view is
// painted at its node, not over the whole tree.
TEST_F(ControllerTest, WhatTheTreeLaysOverAPlatformViewIsPaintedOnTopOfIt) {
  // The stack centres both children: red reaches 10 points from the centre to each side, green 50.
  auto screen =
      std::make_shared<HostingController>(ZStack({PlatformViewWrapper(GreenProbe{}).frame(100, 100),
                                                  ui::View(Color{1, 0, 0, 1}).frame(20, 20)}));
  auto window = show(screen);
  window->layoutIfNeeded();
  Node* node = ui::testing::findFirst(*screen->tree()->root(), "PlatformView");
  ASSERT_TRUE(node);
  ASSERT_TRUE(mountedPlatformView(*node));
  const Rect frame = node->frame();
  // Pixels are addressed from the window's origin, so the node's centre is converted from the
  // hosting view first.
  const Point centre = screen->view()->convert(Point{frame.midX(), frame.midY()}, window.get());
  const Painter painted = paintWindow(*window, 1);
  // At scale 1 a point is a pixel. An offset of 30 lies past the red edge at 10 and before the
  // green edge at 50.
  const auto at = [&](double dx) {
    return painted.pixel(static_cast<int>(centre.x + dx), static_cast<int>(centre.y));
  };
  EXPECT_EQ(at(0), (Pixel{255, 0, 0, 255})) << "the overlay";
  EXPECT_EQ(at(30), (Pixel{0, 255, 0, 255})) << "the platform view beside it";
}

}  // namespace
}  // namespace platform::ui::controllers::testing
