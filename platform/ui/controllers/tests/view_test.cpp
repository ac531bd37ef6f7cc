// Views: geometry, the hierarchy, windows, layout, safe areas, gesture
// recognisers, animations and the responder chain.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/controllers/gesture_recognizer.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/controllers/view.h"
#include "platform/ui/controllers/window.h"

namespace platform::ui::controllers::testing {
namespace {

// Each call to the hook adds one line to a log that several views can share, so the order of the
// lines shows the order in which the hooks ran. The text depends on what window() returns inside
// the hook, which means a view has to know its new window, or the lack of one, before the hook is
// called.
class WindowWatchingView final : public View {
 public:
  explicit WindowWatchingView(std::shared_ptr<Log> log, std::string name)
      : log_(std::move(log)), name_(std::move(name)) {}

 protected:
  void didMoveToWindow() override {
    log_->push_back(name_ + (window() ? " in window" : " out of window"));
  }

 private:
  std::shared_ptr<Log> log_;
  std::string name_;
};

// Its width of 10 differs from the 200 the fitting test asks for, so a result 200 wide can only
// have taken its width from the argument.
class SizedView final : public View {
 public:
  std::optional<Size> intrinsicContentSize() const override { return Size{10, 30}; }
};

// The raw pointers make order easy to compare with one EXPECT_EQ. They own nothing, so the views
// must outlive the returned vector.
std::vector<View*> subviewsOf(const View& view) {
  std::vector<View*> views;
  for (const auto& subview : view.subviews()) views.push_back(subview.get());
  return views;
}

using ControllerViews = ControllerTest;

TEST_F(ControllerViews, FrameAndBoundsFollowEachOtherAndPointsConvertThroughTheHierarchy) {
  auto outer = std::make_shared<View>(Rect{10, 20, 300, 400});
  auto inner = std::make_shared<View>(Rect{5, 6, 50, 60});
  outer->addSubview(inner);
  EXPECT_EQ(inner->bounds(), (Rect{0, 0, 50, 60}));

  inner->setBounds({0, 0, 70, 80});  // keeps the centre (30, 36)
  // The centre stays at 5 + 25 = 30 and 6 + 30 = 36, so the larger size puts the origin at 30 - 35
  // = -5 and 36 - 40 = -4.
  EXPECT_EQ(inner->frame(), (Rect{-5, -4, 70, 80}));
  // Back to the first frame, so that the conversions below can count from the origin (5, 6).
  inner->setFrame({5, 6, 50, 60});
  // A scrolled superview (bounds origin 0, 100) moves its content up.
  outer->setBounds({0, 100, 300, 400});
  // 1 + 5 = 6 and 2 + 6 = 8. The scroll offset of 100 does not enter the sum, because subview
  // frames are already expressed in the superview's bounds coordinates.
  EXPECT_EQ(inner->convert(Point{1, 2}, outer.get()), (Point{6, 8}));
  // The topmost view's own coordinates, its bounds origin included.
  EXPECT_EQ(inner->convert(Point{1, 2}, nullptr), (Point{6, 8}));
  EXPECT_EQ(outer->convert(Point{6, 8}, inner.get()), (Point{1, 2}));
}

TEST_F(ControllerViews, SubviewsInsertAtAnIndexMoveBetweenSuperviewsAndRefuseCycles) {
  auto parent = std::make_shared<View>();
  auto a = std::make_shared<View>();
  auto b = std::make_shared<View>();
  auto c = std::make_shared<View>();
  parent->addSubview(a);
  parent->addSubview(b);
  parent->insertSubview(c, 1);
  EXPECT_EQ(subviewsOf(*parent), (std::vector<View*>{a.get(), c.get(), b.get()}));
  // The view is already a subview here, so inserting it again moves it rather than listing it
  // twice.
  parent->insertSubview(a, 99);  // past the end: on top
  EXPECT_EQ(subviewsOf(*parent), (std::vector<View*>{c.get(), b.get(), a.get()}));

  auto other = std::make_shared<View>();
  // A view has one superview at a time: adding it elsewhere takes it out of the old parent without
  // a call to removeFromSuperview.
  other->addSubview(b);
  EXPECT_EQ(subviewsOf(*parent), (std::vector<View*>{c.get(), a.get()}));
  EXPECT_EQ(b->superview(), other);

  // Neither itself nor an ancestor.
  b->addSubview(other);
  b->addSubview(b);
  // Both refused calls must leave the hierarchy as it was. With a cycle in it, a walk up the
  // superviews would never reach a top.
  EXPECT_TRUE(b->subviews().empty());
  EXPECT_EQ(b->superview(), other);

  a->removeFromSuperview();
  EXPECT_EQ(subviewsOf(*parent), (std::vector<View*>{c.get()}));
  EXPECT_EQ(a->superview(), nullptr);
}

TEST_F(ControllerViews, EnteringAndLeavingAWindowCallsTheHookOfEveryViewBelow) {
  auto log = std::make_shared<Log>();
  auto window = std::make_shared<Window>();
  auto branch = std::make_shared<WindowWatchingView>(log, "branch");
  auto leaf = std::make_shared<WindowWatchingView>(log, "leaf");
  branch->addSubview(leaf);
  // Joining a superview that is itself in no window changes no window, so the hook stays silent.
  EXPECT_TRUE(log->empty());

  window->addSubview(branch);
  EXPECT_EQ(leaf->window(), window);
  // Moving within the window is no change of window.
  auto holder = std::make_shared<View>();
  window->addSubview(holder);
  // This takes the branch out of one superview and into another inside the same window. An
  // implementation that removed and re-added it naively would log an extra pair of lines for each
  // view.
  holder->addSubview(branch);
  branch->removeFromSuperview();
  // The parent's line comes before its child's both on entering and on leaving.
  EXPECT_EQ(*log, (Log{"branch in window", "leaf in window", "branch out of window",
                       "leaf out of window"}));
}

TEST_F(ControllerViews, PinnedViewsFillTheirSuperviewAtEveryLayout) {
  auto parent = std::make_shared<View>(Rect{0, 0, 100, 200});
  auto pinned = std::make_shared<View>();
  auto free = std::make_shared<View>(Rect{1, 2, 3, 4});
  parent->addSubview(free);
  parent->addSubview(pinned);
  pinned->pinToSuperviewEdges();
  // Pinning sets the frame at once; no layout pass has been asked for yet.
  EXPECT_EQ(pinned->frame(), (Rect{0, 0, 100, 200}));

  // Resizing marks the parent as needing layout, and the pinned view's new frame is checked after
  // layoutIfNeeded has cleared that mark.
  parent->setFrame({0, 0, 320, 480});
  EXPECT_TRUE(parent->needsLayout());
  parent->layoutIfNeeded();
  EXPECT_FALSE(parent->needsLayout());
  EXPECT_EQ(pinned->frame(), (Rect{0, 0, 320, 480}));
  EXPECT_EQ(free->frame(), (Rect{1, 2, 3, 4}));
}

TEST_F(ControllerViews, FittingSizeTakesTheTallestPinnedViewElseTheIntrinsicSize) {
  auto container = std::make_shared<View>();
  EXPECT_EQ(container->fittingSize(200), (Size{200, 0}));
  auto sized = std::make_shared<SizedView>();
  EXPECT_EQ(sized->fittingSize(200), (Size{200, 30}));
  container->addSubview(sized);
  // An unpinned subview leaves the height at 0 even though it has an intrinsic height of 30.
  EXPECT_EQ(container->fittingSize(200), (Size{200, 0}));  // not pinned: it does not count
  sized->pinToSuperviewEdges();
  EXPECT_EQ(container->fittingSize(200), (Size{200, 30}));

  // This clears the mark left by the earlier changes, so the check below can succeed only through
  // the invalidation, which has to reach the superview.
  container->layoutIfNeeded();
  sized->invalidateIntrinsicContentSize();
  EXPECT_TRUE(container->needsLayout());
}

TEST_F(ControllerViews, SafeAreaInsetsReachIntoViewsThatTouchTheEdges) {
  auto window = std::make_shared<Window>();  // 390 x 844
  window->setSafeAreaInsets({47, 0, 34, 0});
  auto full = std::make_shared<View>(window->bounds());
  auto middle = std::make_shared<View>(Rect{0, 100, 390, 600});
  auto nearBottom = std::make_shared<View>(Rect{0, 800, 390, 44});
  window->addSubview(full);
  window->addSubview(middle);
  window->addSubview(nearBottom);
  EXPECT_EQ(full->safeAreaInsets(), (EdgeInsets{47, 0, 34, 0}));
  // The view spans 100 to 700, between the top inset's edge at 47 and the bottom one's at 810, so
  // neither reaches it.
  EXPECT_EQ(middle->safeAreaInsets(), (EdgeInsets{}));
  // 844 - 34 = 810: the view from 800 to 844 has its last 34 points inside.
  EXPECT_EQ(nearBottom->safeAreaInsets(), (EdgeInsets{0, 0, 34, 0}));

  auto inner = std::make_shared<View>(Rect{0, 20, 390, 824});
  full->addSubview(inner);
  // The view starts 20 points down, so 47 - 20 = 27 points of the top inset are left. It ends at
  // 20 + 824 = 844, the window's bottom edge, and so gets the full 34 there.
  EXPECT_EQ(inner->safeAreaInsets(), (EdgeInsets{27, 0, 34, 0}));
}

TEST_F(ControllerViews, TheResponderChainLeadsFromViewsToTheirControllersAndUpToTheWindow) {
  auto controller = std::make_shared<ViewController>();
  auto window = show(controller);
  auto button = std::make_shared<View>();
  controller->view()->addSubview(button);

  EXPECT_EQ(button->nextResponder(), controller->view());
  EXPECT_EQ(controller->view()->nextResponder(), controller);
  EXPECT_EQ(controller->nextResponder(), window);
  EXPECT_EQ(window->nextResponder(), nullptr);

  auto presented = std::make_shared<ViewController>();
  controller->present(presented, false);
  // A presented controller hands events to its presenter and not straight to the window.
  EXPECT_EQ(presented->nextResponder(), controller);
}

TEST_F(ControllerViews, AlphaIsClampedAndNaNCountsAsOpaque) {
  View view;
  view.setAlpha(1.5);
  EXPECT_EQ(view.alpha(), 1);
  view.setAlpha(-1);
  EXPECT_EQ(view.alpha(), 0);
  // NaN compares false with every number, so std::clamp alone would hand it back unchanged.
  view.setAlpha(std::nan(""));
  EXPECT_EQ(view.alpha(), 1);
}

using Gestures = ControllerTest;

TEST_F(Gestures, ATapReportsItsLocationInAnyView) {
  auto parent = std::make_shared<View>(Rect{0, 0, 300, 300});
  auto target = std::make_shared<View>(Rect{50, 60, 100, 100});
  parent->addSubview(target);
  std::vector<Point> taps;
  // The handler captures the locals by reference, so they must still exist whenever the recogniser
  // fires.
  auto tap = std::make_shared<TapGestureRecognizer>([&](TapGestureRecognizer& recognizer) {
    EXPECT_EQ(recognizer.state(), GestureRecognizer::State::ended);
    taps.push_back(recognizer.location(parent.get()));
  });
  EXPECT_FALSE(tap->tap({1, 1}));  // not attached yet
  target->addGestureRecognizer(tap);
  EXPECT_EQ(tap->view(), target);
  EXPECT_TRUE(tap->tap({10, 20}));
  tap->setEnabled(false);
  EXPECT_FALSE(tap->tap({10, 20}));
  // The target's origin is added to the tap: 50 + 10 = 60 and 60 + 20 = 80. The single entry also
  // proves that the detached and the disabled tap never reached the handler.
  EXPECT_EQ(taps, (std::vector<Point>{{60, 80}}));
}

TEST_F(Gestures, APanReportsItsStatesTranslationAndVelocityInOrder) {
  auto view = std::make_shared<View>(Rect{0, 0, 300, 300});
  std::vector<std::string> seen;
  auto pan = std::make_shared<PanGestureRecognizer>([&](PanGestureRecognizer& recognizer) {
    const auto t = recognizer.translation();
    const auto v = recognizer.velocity();
    // An entry reads state:translation/velocity, vertical parts only, cut to whole numbers. The
    // expected list below ties 1 to a beginning, 2 to a move, 3 to an end and 4 to a cancellation.
    seen.push_back(std::to_string(static_cast<int>(recognizer.state())) + ":" +
                   std::to_string(int(t.y)) + "/" + std::to_string(int(v.y)));
  });
  view->addGestureRecognizer(pan);
  EXPECT_FALSE(pan->move({0, 10}, {0, 100}));  // a move before a beginning
  EXPECT_TRUE(pan->begin({150, 20}));
  EXPECT_TRUE(pan->move({0, 40}, {0, 300}));
  // The location is the starting point plus the translation: 20 + 40 = 60.
  EXPECT_EQ(pan->location(view.get()), (Point{150, 60}));
  EXPECT_TRUE(pan->end({0, 800}));
  EXPECT_FALSE(pan->end({0, 800}));  // over already
  EXPECT_TRUE(pan->begin({0, 0}));
  EXPECT_TRUE(pan->cancel());
  // Ending passes a velocity but no translation, so the third entry keeps the 40 of the last move.
  // The second beginning starts again from 0/0, and the refused calls leave no entry.
  EXPECT_EQ(seen, (std::vector<std::string>{"1:0/0", "2:40/300", "3:40/800", "1:0/0", "4:0/0"}));
  view->removeGestureRecognizer(pan);
  EXPECT_EQ(pan->view(), nullptr);
  EXPECT_TRUE(view->gestureRecognizers().empty());
}

using ControllerAnimations = ControllerTest;

TEST_F(ControllerAnimations,
       FinalValuesApplyAtOnceAndTheCompletionRunsWhenTheClockPassesDelayPlusDuration) {
  auto view = std::make_shared<View>(Rect{0, 0, 10, 10});
  int completions = 0;
  const AnimationOptions spring{.duration = 0.35,
                                .delay = 0.1,
                                .curve = AnimationCurve::easeOut,
                                .spring = SpringParameters{0.9, 0.5}};
  animate(
      spring,
      [&] {
        view->setFrame({0, 100, 10, 10});
      },
      [&] { ++completions; });
  // The model value is final before the clock has moved at all.
  EXPECT_EQ(view->frame(), (Rect{0, 100, 10, 10}));
  // An assertion that stops the test, because back() on an empty vector is undefined.
  ASSERT_FALSE(runningAnimations().empty());
  EXPECT_EQ(runningAnimations().back().options, spring);
  const auto id = runningAnimations().back().id;

  // The completion is due at 0.1 + 0.35 = 0.45 seconds, so it must still be waiting one
  // millisecond earlier.
  advance(0.449);
  EXPECT_EQ(completions, 0);
  advance(0.001);
  EXPECT_EQ(completions, 1);
  // Looked up by id, so that other animations still running do not matter.
  for (const auto& animation : runningAnimations()) EXPECT_NE(animation.id, id);
}

TEST_F(ControllerAnimations, NegativeOrUndefinedTimesCountAsZero) {
  int completions = 0;
  // Both times count as 0, which makes the completion due at once: advancing the clock by nothing
  // is enough to run it. The empty function stands for no changes to apply.
  animate({.duration = -1, .delay = std::nan("")}, {}, [&] { ++completions; });
  advance(0);
  EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace platform::ui::controllers::testing
