// Controller animations that move: a view's painted frame and alpha on their
// way to the model, on the application's virtual clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/ui/controllers/percent_driven_interactive_transition.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/controllers/tests/moving_views.h"
#include "platform/ui/controllers/view.h"
#include "platform/ui/controllers/view_animation.h"
#include "platform/ui/screen_updates.h"

namespace platform::ui::controllers::testing {
namespace {

// Changes views inside animation blocks and compares the model, which is final at once, with the
// presentation, which travels there as the tests advance the virtual clock. The parameterised rows
// check each curve and spring at half time; the tests after them cover plain sets, a change held
// under an interaction, interruptions, layout in a block and a view that is destroyed midway. The
// last group carries a running animation between two windows and asks which of them counts as
// animating.
struct MoveRow {
  std::string name;
  AnimationOptions options;
  // The share of the change shown at the middle of the duration.
  double atHalf;
};

class ViewAnimations : public ControllerTest, public ::testing::WithParamInterface<MoveRow> {};

TEST_P(ViewAnimations, ThePresentationMovesOnTheClockWhileTheModelIsFinal) {
  auto view = std::make_shared<View>(Rect{0, 0, 10, 10});
  const AnimationOptions options = GetParam().options;
  animate(options, [&] {
    view->setFrame({0, 100, 10, 10});
    view->setAlpha(0);
  });
  EXPECT_EQ(view->frame(), (Rect{0, 100, 10, 10}));
  EXPECT_EQ(view->alpha(), 0);
  EXPECT_EQ(view->presentationFrame(), (Rect{0, 0, 10, 10}));
  EXPECT_EQ(view->presentationAlpha(), 1);
  EXPECT_TRUE(isAnimating());

  // The delay comes before the duration and is not part of it: the delayed row advances 0.5 + 0.5
  // = 1 second and is then half way through its movement.
  advance(options.delay + options.duration / 2);
  EXPECT_NEAR(view->presentationFrame().y, 100 * GetParam().atHalf, 0.05);
  // Alpha runs from 1 down to 0, so a share of 0.3154 shows as 0.6846. The clamp keeps the
  // expected alpha in range should a row's share ever pass 1, as a spring's can; the frame has no
  // such limit.
  EXPECT_NEAR(view->presentationAlpha(), std::clamp(1 - GetParam().atHalf, 0.0, 1.0), 0.001);

  advance(options.duration / 2);
  // Compared exactly, without a tolerance: once the time is over the presentation is the model's
  // value itself, for the springs too.
  EXPECT_EQ(view->presentationFrame(), view->frame());
  EXPECT_EQ(view->presentationAlpha(), 0);
  EXPECT_FALSE(isAnimating());
}

// Expected shares from the curves' definitions (cubic Béziers; the springs
// integrated numerically).
INSTANTIATE_TEST_SUITE_P(
    Curves, ViewAnimations,
    ::testing::Values(
        MoveRow{"linear", {.duration = 1, .curve = AnimationCurve::linear}, 0.5},
        MoveRow{"easeIn", {.duration = 1, .curve = AnimationCurve::easeIn}, 0.3154},
        MoveRow{"easeOut", {.duration = 1, .curve = AnimationCurve::easeOut}, 0.6846},
        MoveRow{"delayedEaseInOut", {.duration = 1, .delay = 0.5}, 0.5},
        MoveRow{"criticalSpring", {.duration = 1, .spring = SpringParameters{1, 0}}, 0.8592},
        MoveRow{"bouncySpring", {.duration = 1, .spring = SpringParameters{0.5, 0}}, 0.9752}),
    [](const auto& info) { return info.param.name; });

using ViewPresentation = ControllerTest;

TEST_F(ViewPresentation, AChangeOutsideABlockShowsAtOnce) {
  auto view = std::make_shared<View>(Rect{0, 0, 10, 10});
  view->setFrame({0, 50, 10, 10});
  EXPECT_EQ(view->presentationFrame(), view->frame());
  EXPECT_FALSE(isAnimating());
}

TEST_F(ViewPresentation, UnderAHoldTheInteractionSetsHowFarValuesAreThenTheyRunOnTheClock) {
  struct Row {
    const char* name;
    double target;
    double released;  // the fraction the release starts from
    double halfWay;   // the alpha half way through the release
    double atEnd;     // the alpha shown when the release is over
  };
  // The rest is covered evenly from 0.3. Finishing, the middle of 0.3 to 1 is 0.65, which shows
  // alpha 0.35; cancelling, the middle of 0.3 to 0 is 0.15, which shows 0.85.
  for (const Row& row : {Row{"finished", 1, 0.3, 0.35, 0}, Row{"cancelled", 0, 0.3, 0.85, 1}}) {
    SCOPED_TRACE(row.name);
    auto view = std::make_shared<View>(Rect{0, 0, 10, 10});
    std::shared_ptr<AnimationDriver> driver;
    {
      // While the hold is in scope, an animation that starts is tied to its driver instead of the
      // clock. The driver is taken before the scope ends and outlives the hold.
      detail::AnimationHold hold;
      animate({.duration = 1, .curve = AnimationCurve::linear}, [&] { view->setAlpha(0); });
      driver = hold.driver();
    }
    EXPECT_EQ(view->presentationAlpha(), 1);
    driver->setFraction(row.released);
    // Five times the duration goes by without moving the value, since only setFraction moves it
    // until the release.
    advance(5);
    EXPECT_NEAR(view->presentationAlpha(), 1 - row.released, 1e-6);
    // The whole change lasts one second, so the share still to cover is also the number of seconds
    // it needs: 0.7 to finish, 0.3 to cancel.
    const double span = std::abs(row.target - row.released);
    driver->release(row.target, Application::shared().clock(), animationDuration(span),
                    view->animationPlace());
    EXPECT_TRUE(isAnimating());
    advance(span / 2);
    EXPECT_NEAR(view->presentationAlpha(), row.halfWay, 1e-6);
    advance(span / 2);
    EXPECT_NEAR(view->presentationAlpha(), row.atEnd, 1e-6);
    EXPECT_FALSE(isAnimating());
    // What ends a cancelled transition puts the model back.
    view->setAlpha(1);
    EXPECT_EQ(view->presentationAlpha(), 1);
  }
}

TEST_F(ViewPresentation, AnInterruptionGoesOnFromWhereTheViewShowsAndAPlainSetStopsIt) {
  auto view = std::make_shared<View>(Rect{0, 0, 10, 10});
  const AnimationOptions linear{.duration = 1, .curve = AnimationCurve::linear};
  animate(linear, [&] { view->setFrame({0, 100, 10, 10}); });
  advance(0.5);
  // The second animation starts from the 50 on show, not from the model's 100, so there is no
  // jump. Half of its own second later it is at 25.
  animate(linear, [&] { view->setFrame({0, 0, 10, 10}); });
  EXPECT_NEAR(view->presentationFrame().y, 50, 1e-6);
  advance(0.5);
  EXPECT_NEAR(view->presentationFrame().y, 25, 1e-6);
  // A set outside a block drops the running animation; otherwise the view would go on towards 0
  // while its model says 10.
  view->setFrame({0, 10, 10, 10});
  EXPECT_EQ(view->presentationFrame(), view->frame());
  EXPECT_FALSE(isAnimating());
}

TEST_F(ViewPresentation, LayingOutInsideABlockAnimatesTheSubviewsItMoves) {
  auto container = std::make_shared<View>(Rect{0, 0, 100, 100});
  auto child = std::make_shared<View>();
  container->addSubview(child);
  child->pinToSuperviewEdges();
  // Gives the child its 100 wide frame before the block, so that the animation has the right width
  // to start from.
  container->layoutIfNeeded();
  animate({.duration = 1, .curve = AnimationCurve::linear}, [&] {
    container->setFrame({0, 0, 200, 100});
    // The child's frame changes only when layout runs, so layout has to run inside the block for
    // the child to move along with its container. A quarter of the way from 100 to 200 both show
    // 125.
    container->layoutIfNeeded();
  });
  EXPECT_EQ(child->frame().width, 200);
  advance(0.25);
  EXPECT_NEAR(child->presentationFrame().width, 125, 1e-6);
  EXPECT_NEAR(container->presentationFrame().width, 125, 1e-6);
}

TEST_F(ViewPresentation, AViewThatGoesMidAnimationStopsAnimating) {
  auto view = std::make_shared<View>(Rect{0, 0, 10, 10});
  animate({.duration = 1}, [&] { view->setAlpha(0); });
  EXPECT_TRUE(isAnimating());
  // This is the only owning reference in the test, so the view can go only if the animation does
  // not keep it alive.
  view.reset();
  EXPECT_FALSE(isAnimating());
  // Passes the time at which the animation would have ended, to show that nothing still reaches
  // for the destroyed view.
  advance(1);
}

// A view fading under an interaction let go half way: the rest runs on the
// clock for half an hour.
std::shared_ptr<View> releasedInteraction() {
  auto view = std::make_shared<View>(Rect{0, 0, 10, 10});
  std::shared_ptr<AnimationDriver> driver;
  {
    detail::AnimationHold hold;
    animate({.duration = 3600}, [&] { view->setAlpha(0); });
    driver = hold.driver();
  }
  driver->setFraction(0.5);
  // Half of the 3600 seconds is left, so 1800 seconds keep the pace. The view's place is passed
  // along so that the release follows the view from window to window.
  driver->release(1, Application::shared().clock(), animationDuration(1800),
                  view->animationPlace());
  return view;
}

// What runs for an hour or for ever, in a view the test moves between
// windows: the animation asks only the window the view is in for frames.
struct PlaceRow {
  const char* name;
  // Called in the test's body and not when the rows are built, so the animation starts on the
  // clock the fixture has set up.
  std::function<std::shared_ptr<View>()> start;
};

class AnimationPlaces : public ControllerTest, public ::testing::WithParamInterface<PlaceRow> {};

TEST_P(AnimationPlaces, AnAnimationRunsOnlyInTheWindowItsViewIsIn) {
  // Both controllers are empty, so a window that counts as animating can owe it only to the moved
  // view.
  const auto shown = show(std::make_shared<ViewController>());
  const auto other = show(std::make_shared<ViewController>());
  const auto moving = GetParam().start();
  ASSERT_TRUE(isAnimating());
  // In no window: it runs, and asks no window for frames.
  EXPECT_FALSE(isAnimating(shown.get()));
  EXPECT_FALSE(isAnimating(other.get()));

  shown->rootViewController()->view()->addSubview(moving);
  EXPECT_TRUE(isAnimating(shown.get()));
  EXPECT_FALSE(isAnimating(other.get()));

  // Adding the view to the second window's tree also takes it out of the first; no removal is
  // needed in between.
  other->rootViewController()->view()->addSubview(moving);
  EXPECT_FALSE(isAnimating(shown.get()));
  EXPECT_TRUE(isAnimating(other.get()));

  moving->removeFromSuperview();
  // Ten seconds are far less than the release's 1800, so the animation is still under way and
  // merely belongs to no window again.
  advance(10);
  EXPECT_TRUE(isAnimating());
  EXPECT_FALSE(isAnimating(shown.get()));
  EXPECT_FALSE(isAnimating(other.get()));
}

INSTANTIATE_TEST_SUITE_P(Animations, AnimationPlaces,
                         ::testing::Values(PlaceRow{"AHostedTreesEndlessTurn", hostedEndlessTurn},
                                           PlaceRow{"AViewsLongSlide", slidingView},
                                           PlaceRow{"AnInteractiveTransitionsRelease",
                                                    releasedInteraction}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace platform::ui::controllers::testing
