// Animations that move: what is painted is the value on its way to the model,
// read at the tree's virtual clock; curves, springs, repeats, interruptions,
// and the clock as bodies and tasks reach it.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/paint_views.h"
#include "platform/ui/screen_updates.h"
#include "platform/ui/shape.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"
#include "platform/ui/tree_painter.h"

namespace platform::ui {
namespace {

using namespace std::chrono_literals;
using testing::TestTree;

const Color kRed{1, 0, 0, 1};

// A red square that moves 100 points right and fades to 0.2 when `moved`.
struct AnimationMover {
  // Each `body()` run writes its state handle through this pointer, which is how a test outside
  // the tree gets to change the state. The optional it points to belongs to the test and has to
  // outlive the tree.
  std::optional<State<bool>>* moved;
  View body() const {
    auto state = useState(false);
    *moved = state;
    return View(kRed).frame(10, 10).offset(state.get() ? 100 : 0, 0).opacity(state.get() ? 0.2 : 1);
  }
};

// Member order matters: `moved` is declared before `tree` because building the tree runs `body()`,
// which writes to `moved` through the pointer passed in. The members are also destroyed in
// reverse, so the tree goes while `moved` still exists. A copy would be wrong, as its tree would
// go on pointing at the first object's `moved`.
struct MovingTree {
  std::optional<State<bool>> moved;
  TestTree tree{AnimationMover{&moved}, {220, 10}};

  // Looked up afresh on each call and dereferenced unchecked, so the view has to keep a node of
  // this name.
  Node& square() const { return *testing::findFirst(tree.root(), "Color"); }
  Node& fade() const { return *testing::findFirst(tree.root(), "Opacity"); }
  // With no animation the state is set outside `withAnimation`, which is the plain path a view
  // takes by default.
  void set(bool value, std::optional<Animation> animation) {
    if (animation) {
      withAnimation(*animation, [&] { moved->set(value); });
    } else {
      moved->set(value);
    }
    // Evaluates the change without moving the clock: right after `set` the model frame is already
    // final while the presentation is still at time zero of the animation.
    tree.tree->update();
  }
};

struct CurveRow {
  std::string name;
  Animation animation;
  // The share of the change done at a quarter, half and three quarters of the
  // duration.
  double atQuarter;
  // Shares are not bounded by 1: a bouncy spring's 1.1604 stands for 116.04 points, past the 100
  // it is heading for.
  double atHalf;
  double atThreeQuarters;
};

class Curves : public ::testing::TestWithParam<CurveRow> {};

// Each animation in the table has a length of one second, so steps of 250 ms land on a quarter,
// half and three quarters, and a fourth lands on the end.
TEST_P(Curves, ThePaintedValueFollowsTheCurveWhileTheModelIsFinalAtOnce) {
  MovingTree moving;
  const Rect start = moving.square().frame();
  moving.set(true, GetParam().animation);
  const Rect end = moving.square().frame();
  // An assertion rather than an expectation, since the checks below measure shares of exactly
  // these 100 points.
  ASSERT_EQ(end.x, start.x + 100);
  EXPECT_EQ(moving.square().presentationFrame(), start);
  EXPECT_DOUBLE_EQ(moving.fade().presentationOpacity(), 1);
  for (double expected : {GetParam().atQuarter, GetParam().atHalf, GetParam().atThreeQuarters}) {
    moving.tree.advance(250ms);
    SCOPED_TRACE(moving.tree.clock->now().count());
    // The tolerance of 0.2 points is 0.002 of the 100-point way, about the precision of the
    // four-digit table. For easeIn at a quarter the square is expected at 9.35 points.
    EXPECT_NEAR(moving.square().presentationFrame().x, start.x + 100 * expected, 0.2);
    // Opacity runs from 1 to 0.2, so a share s shows 1 - 0.8 * s. The bouncy spring's 1.1604 gives
    // 0.0717, below the target of 0.2; the clamp would only take hold for a share under 0 or over
    // 1.25.
    EXPECT_NEAR(moving.fade().presentationOpacity(), std::clamp(1 - 0.8 * expected, 0.0, 1.0),
                0.002);
    // The model stays where the change put it.
    EXPECT_EQ(moving.square().frame(), end);
    EXPECT_TRUE(moving.square().isAnimating());
  }
  // The last step reaches exactly one second. The comparisons turn exact here: at its end an
  // animation shows the model value itself, for springs too, not a value that is merely near it.
  moving.tree.advance(250ms);
  EXPECT_EQ(moving.square().presentationFrame(), end);
  EXPECT_DOUBLE_EQ(moving.fade().presentationOpacity(), 0.2);
  EXPECT_FALSE(moving.square().isAnimating());
}

// Expected values from the curves' definitions: cubic Béziers (0.42, 0, 1, 1),
// (0, 0, 0.58, 1) and (0.42, 0, 0.58, 1); springs integrated numerically.
INSTANTIATE_TEST_SUITE_P(
    Animation, Curves,
    ::testing::Values(CurveRow{"linear", Animation::linear(1), 0.25, 0.5, 0.75},
                      CurveRow{"easeIn", Animation::easeIn(1), 0.0935, 0.3154, 0.6219},
                      CurveRow{"easeOut", Animation::easeOut(1), 0.3781, 0.6846, 0.9065},
                      CurveRow{"easeInOut", Animation::easeInOut(1), 0.1292, 0.5, 0.8708},
                      CurveRow{"criticallyDampedSpring", Animation::spring(1, 1), 0.5151, 0.8592,
                               0.9652},
                      CurveRow{"bouncySpring", Animation::spring(1, 0.5), 1.1604, 0.9752, 1.0036}),
    [](const auto& info) { return info.param.name; });

TEST(Animation, ASpringOvershootsBelowCriticalDampingAndSettlesAtItsEnd) {
  // The velocity is zero in each row, so damping alone decides whether the square overshoots: 0.3
  // lies below the critical value of 1, and 2 above it.
  struct Row {
    double damping;
    double initialVelocity;
    bool overshoots;
  };
  for (const Row& row : {Row{0.3, 0, true}, Row{1, 0, false}, Row{2, 0, false}}) {
    SCOPED_TRACE(row.damping);
    MovingTree moving;
    const double start = moving.square().frame().x;
    moving.set(true, Animation::spring(0.5, row.damping, row.initialVelocity));
    // The free function takes no node or tree, so it is checked apart from the square's own
    // `isAnimating()`.
    EXPECT_TRUE(isAnimating());
    double furthest = start;
    // Overshoot happens between the start and the end, so the way is sampled every 10 ms and the
    // furthest point kept. The 49 steps stop at 490 ms, one step short of the spring's 0.5
    // seconds.
    for (int step = 0; step < 49; ++step) {
      moving.tree.advance(10ms);
      furthest = std::max(furthest, moving.square().presentationFrame().x);
    }
    // The extra 0.01 keeps a rounding error at the end position from counting as an overshoot.
    EXPECT_EQ(furthest > start + 100.01, row.overshoots) << furthest;
    moving.tree.advance(10ms);
    EXPECT_EQ(moving.square().presentationFrame().x, start + 100);
    EXPECT_FALSE(moving.square().isAnimating());
    EXPECT_FALSE(isAnimating());
  }
}

TEST(Animation, ASpringsInitialVelocityCarriesItFurtherEarly) {
  // Builds a new tree for each velocity, so both runs start at rest from the same place, and
  // returns the share of the 100 points covered after 100 ms.
  auto shareAfter = [](double velocity) {
    MovingTree moving;
    const double start = moving.square().frame().x;
    moving.set(true, Animation::spring(1, 1, velocity));
    moving.tree.advance(100ms);
    return (moving.square().presentationFrame().x - start) / 100;
  };
  // Integrated numerically: 0.153 at rest, 0.403 starting at 5 lengths a second.
  EXPECT_NEAR(shareAfter(0), 0.1526, 0.002);
  // Five lengths a second would cover 0.5 in 100 ms if nothing held it back; the spring lets
  // through about half of that on top of the 0.1526 made from rest.
  EXPECT_NEAR(shareAfter(5), 0.4032, 0.002);
}

TEST(Animation, RepeatingForeverGoesForthAndBackUntilTheValueChangesWithoutAnimation) {
  MovingTree moving;
  const double start = moving.square().frame().x;
  // One second is the length of a single pass, so a full round forth and back takes two.
  moving.set(true, Animation::linear(1).repeatForever());
  struct Row {
    std::chrono::milliseconds step;
    double share;
  };
  // Forth in odd seconds, back in even ones.
  for (const Row& row : {Row{250ms, 0.25}, Row{1000ms, 0.75}, Row{1000ms, 0.25},
                         Row{100000ms, 0.25}, Row{500ms, 0.75}}) {
    // The steps add up: the checks fall at 0.25, 1.25, 2.25, 102.25 and 102.75 seconds. At 1.25
    // the square is a quarter into its way back, hence 0.75. The step of 100 seconds crosses fifty
    // whole rounds at once and has to leave the share unchanged.
    moving.tree.advance(row.step);
    EXPECT_NEAR(moving.square().presentationFrame().x, start + 100 * row.share, 0.01)
        << moving.tree.clock->now().count();
  }
  EXPECT_TRUE(isAnimating());
  // A repeat without end stops only when something replaces it. Setting the value without
  // animation drops it, and the start position shows with no further step of the clock.
  moving.set(false, std::nullopt);
  EXPECT_EQ(moving.square().presentationFrame().x, start);
  EXPECT_FALSE(moving.square().isAnimating());
  EXPECT_FALSE(isAnimating());
}

TEST(Animation, AFiniteRepeatReversesAndThenShowsTheModel) {
  MovingTree moving;
  const double start = moving.square().frame().x;
  // Two passes: forth in the first second, back in the second. At 1.5 seconds the square is half
  // way back, at 50 points.
  moving.set(true, Animation::linear(1).repeated(2));
  moving.tree.advance(1500ms);
  EXPECT_NEAR(moving.square().presentationFrame().x, start + 50, 0.01);
  moving.tree.advance(500ms);
  // The second pass ends at the start, but the model has been at 100 points since the change. Once
  // the repeat is over the model shows, so the square jumps there.
  EXPECT_EQ(moving.square().presentationFrame().x, start + 100);
  EXPECT_FALSE(isAnimating());
}

TEST(Animation, ADelayHoldsTheStartingValue) {
  MovingTree moving;
  const double start = moving.square().frame().x;
  // The delay comes on top of the duration: nothing moves until 0.5 seconds, and the one-second
  // curve then runs until 1.5. The check at one second is therefore half way.
  moving.set(true, Animation::linear(1).delayed(0.5));
  moving.tree.advance(500ms);
  EXPECT_EQ(moving.square().presentationFrame().x, start);
  moving.tree.advance(500ms);
  EXPECT_NEAR(moving.square().presentationFrame().x, start + 50, 0.01);
}

TEST(Animation, AnInterruptedAnimationGoesOnFromWhereItShows) {
  MovingTree moving;
  const double start = moving.square().frame().x;
  moving.set(true, Animation::linear(1));
  moving.tree.advance(500ms);
  // Back to the start in one second, from the middle.
  moving.set(false, Animation::linear(1));
  // The clock has not moved since the second change. The model is already back at the start, yet
  // the painted square has to stay at 50 points, or it would visibly jump.
  EXPECT_NEAR(moving.square().presentationFrame().x, start + 50, 0.01);
  moving.tree.advance(500ms);
  // The new animation takes its full second for the 50 points that are left, so half a second
  // covers 25 of them.
  EXPECT_NEAR(moving.square().presentationFrame().x, start + 25, 0.01);
}

TEST(Animation, AChangeWithoutAnimationOrOfZeroLengthShowsItsValueAtOnce) {
  struct Row {
    const char* name;
    std::optional<Animation> animation;
  };
  // With a length of zero there is no pass to be part way through, so even the endless repeat has
  // to finish at once instead of being reported as running.
  for (const Row& row : {Row{"none", std::nullopt}, Row{"zero", Animation::linear(0)},
                         Row{"zero forever", Animation::linear(0).repeatForever()}}) {
    SCOPED_TRACE(row.name);
    MovingTree moving;
    moving.set(true, row.animation);
    EXPECT_EQ(moving.square().presentationFrame(), moving.square().frame());
    EXPECT_FALSE(moving.square().isAnimating());
    EXPECT_FALSE(isAnimating());
  }
}

// A bar that grows above a label: the label is moved by the change without
// being evaluated under it.
struct AnimationGrower {
  std::optional<State<bool>>* tall;
  View body() const {
    auto state = useState(false);
    *tall = state;
    return VStack({.spacing = 0}, {View(kRed).frame(10, state.get() ? 100 : 0), Text("Hello")});
  }
};

TEST(Animation, ViewsMovedByAnAnimatedChangeMoveWithIt) {
  std::optional<State<bool>> tall;
  TestTree tree(AnimationGrower{&tall}, {100, 300});
  // The reference is taken before the change and read after the update, so the test relies on the
  // label's node being kept.
  Node& label = *testing::findFirst(tree.root(), "Text");
  const double before = label.frame().y;
  withAnimation(Animation::linear(1), [&] { tall->set(true); });
  tree.tree->update();
  // The stack is centred: the label moves down by half the growth.
  const double after = label.frame().y;
  ASSERT_EQ(after, before + 50);
  tree.advance(500ms);
  EXPECT_NEAR(label.presentationFrame().y, before + 25, 0.01);
}

struct AnimationValueWatcher {
  std::optional<State<int>>* value;
  View body() const {
    auto state = useState(0);
    *value = state;
    return View(kRed)
        .frame(10, 10)
        .offset(state.get() * 10, 0)
        .animation(Animation::linear(2), state.get());
  }
};

TEST(Animation, AnAnimationModifierAnimatesTheChangesBelowIt) {
  std::optional<State<int>> value;
  TestTree tree(AnimationValueWatcher{&value}, {220, 10});
  Node& square = *testing::findFirst(tree.root(), "Color");
  const double start = square.frame().x;
  // Set outside `withAnimation`: the only animation comes from the modifier in `body()`, which
  // watches this same value. The offset goes from 0 to 100 points in two seconds, so 500 ms is a
  // quarter of the way.
  value->set(10);
  tree.tree->update();
  tree.advance(500ms);
  EXPECT_NEAR(square.presentationFrame().x, start + 25, 0.01);
}

TEST(Animation, ThePainterDrawsThePresentation) {
  MovingTree moving;
  moving.set(true, Animation::linear(1));
  moving.tree.advance(500ms);
  // Half way: 50 points right of the start, at 0.6 opacity.
  const Rect shown = moving.square().presentationFrame();
  Painter painter(220, 10, 1);
  paintTree(moving.tree.root(), painter);
  // The square is 10 points wide and by now 50 from both its start and its model position, so the
  // pixel read here and the one read at the model's place cannot fall on the same square.
  const Pixel inside = painter.pixel(static_cast<int>(shown.midX()), 5);
  EXPECT_NEAR(inside.red, 255, 1);
  // Opacity 0.6 of 255 is 153. Red stays at 255 because the pixel's colour is read without the
  // alpha multiplied in.
  EXPECT_NEAR(inside.alpha, 153, 2);
  EXPECT_EQ(painter.pixel(static_cast<int>(moving.square().frame().midX()), 5).alpha, 0);
}

// A line that draws itself: its trim grows from nothing to the whole.
struct AnimationTrimmer {
  std::optional<State<double>>* drawn;
  View body() const {
    auto state = useState(0.0);
    *drawn = state;
    StrokeStyle style;
    style.lineWidth = 2;
    return Rectangle().trim(0, state.get()).stroke(kRed, style).frame(100, 2);
  }
};

TEST(Animation, AShapesTrimIsPaintedOnItsWay) {
  std::optional<State<double>> drawn;
  TestTree tree(AnimationTrimmer{&drawn}, {120, 10});
  Node& line = *testing::findFirst(tree.root(), "Rectangle");
  EXPECT_EQ(line.presentationTrim(), (Trim{0, 0}));
  withAnimation(Animation::linear(1), [&] { drawn->set(1.0); });
  tree.tree->update();
  EXPECT_TRUE(line.isAnimating());
  tree.advance(250ms);
  // Only the trim's end moves; its beginning is 0 before and after the change, so it has to stay
  // exactly 0 on the way.
  EXPECT_NEAR(line.presentationTrim().to, 0.25, 1e-6);
  EXPECT_EQ(line.presentationTrim().from, 0);
  tree.advance(750ms);
  EXPECT_EQ(line.presentationTrim(), (Trim{0, 1}));
  EXPECT_FALSE(line.isAnimating());
  // Without animation the new trim shows at once.
  drawn->set(0.5);
  tree.tree->update();
  EXPECT_EQ(line.presentationTrim(), (Trim{0, 0.5}));
}

// The clock from a body and from a task.
struct AnimationClockReader {
  std::shared_ptr<Clock>* seen;
  // Atomic because the task sets it while the test reads it.
  std::atomic<bool>* woke;
  View body() const {
    *seen = useClock();
    // Copies the pointer so that the task's closure holds the test's flag directly and does not
    // depend on this view value, which may be gone when the task runs.
    auto* done = woke;
    return Text("Hello").task([done](Clock& clock, std::stop_token stop) {
      clock.sleepFor(5s, stop);
      *done = true;
    });
  }
};

TEST(Clock, BodiesAndTasksReachTheirTreesClock) {
  // Both are declared outside the inner block because the body and the task write to them for as
  // long as the tree lives.
  std::shared_ptr<Clock> seen;
  std::atomic<bool> woke = false;
  {
    TestTree tree(AnimationClockReader{&seen, &woke});
    EXPECT_EQ(seen, tree.clock);
    // The task has to be asleep before the clock moves. Had the 4 seconds passed first, its sleep
    // of 5 would begin at 4 and the later step to 5 would not end it.
    ASSERT_TRUE(tree.clock->waitForSleepers(1, std::chrono::seconds(10)));
    tree.advance(4s);
    EXPECT_FALSE(woke);
    tree.advance(1s);
    // The tree joins its task as it goes; the sleep was over before.
  }
  EXPECT_TRUE(woke);
}

}  // namespace
}  // namespace platform::ui
