// The loading spinner: a fixed 48-point square, the theme's colours, hidden
// from screen readers, and an arc that turns from 112.5 to 450 degrees in
// every 0.6-second cycle of the tree's clock.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "Core/ui/components/loading_spinner.h"
#include "Core/ui/theme/theme_environment.h"
#include "design-tokens/spinner_tokens.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/shape.h"
#include "platform/ui/tests/view_test_support.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;
using ui::testing::TestTree;

// The cast is to a reference, so a node that is not a shape throws std::bad_cast and the test
// fails there.
const ui::ShapeViewImpl& spinnerShape(const ui::Node& node) {
  return dynamic_cast<const ui::ShapeViewImpl&>(node.impl());
}

TEST(LoadingSpinner, KeepsIts48PointSquareWhateverItIsOffered) {
  // One offer is larger than the square, one is smaller, and one has the right height but too much
  // width.
  for (const ui::Size offer : {ui::Size{390, 844}, ui::Size{20, 20}, ui::Size{1024, 48}}) {
    TestTree tree(LoadingSpinner{}, offer);
    const auto circles = ui::testing::findAll(tree.root(), "Circle");
    ASSERT_EQ(circles.size(), 2u);
    for (const ui::Node* circle : circles) {
      EXPECT_EQ(circle->frame().width, 48) << offer.width;
      EXPECT_EQ(circle->frame().height, 48) << offer.width;
    }
  }
}

TEST(LoadingSpinner, StrokesTrackAndQuarterArcInTheThemesColoursUnseenByScreenReaders) {
  TestTree tree(LoadingSpinner{});
  // The tree is built without a theme of its own, so the colours expected are those of the default
  // theme.
  const auto spinner = TokensThemeKey::defaultValue().spinner();
  const auto circles = ui::testing::findAll(tree.root(), "Circle");
  ASSERT_EQ(circles.size(), 2u);
  // The order matters: the track comes first and the arc after it.
  const ui::ShapeViewImpl& track = spinnerShape(*circles[0]);
  const ui::ShapeViewImpl& arc = spinnerShape(*circles[1]);
  EXPECT_EQ(track.color(), spinner.spinnerTrackBackgroundColor());
  EXPECT_EQ(track.shape().trimmed(), (ui::Trim{0, 1}));
  EXPECT_EQ(arc.color(), spinner.spinnerProgressBackgroundColor());
  // A quarter of the outline, 90 degrees, against the whole circle of the track.
  EXPECT_EQ(arc.shape().trimmed(), (ui::Trim{0, 0.25}));
  EXPECT_EQ(track.style(), ui::StrokeStyle{});
  EXPECT_EQ(arc.style(), ui::StrokeStyle{});
  EXPECT_TRUE(ui::readingOrder(tree.root()).empty());
}

TEST(LoadingSpinner, TurnsAtConstantSpeedAndStartsEachCycleOver) {
  TestTree tree(LoadingSpinner{});
  ui::Node& rotation = *ui::testing::findFirst(tree.root(), "Rotation");
  // Read before the clock has moved, so this is the angle at which a cycle starts.
  EXPECT_EQ(rotation.presentationRotation(), 112.5);
  // The advances add up: each row's angle belongs to the sum of all advances so far.
  struct Step {
    std::chrono::milliseconds advance;
    double degrees;
  };
  // 337.5 degrees a cycle from 112.5; the same phase a cycle later.
  for (const Step& step : {Step{150ms, 196.875}, Step{150ms, 281.25}, Step{600ms, 281.25},
                           Step{150ms, 365.625}, Step{6000ms, 365.625}, Step{200ms, 140.625}}) {
    // A quarter cycle of 150 ms turns 84.375 degrees, so 112.5 becomes 196.875. Adding 600 or 6000
    // ms changes nothing, being whole cycles. The last step ends at 7250 ms, 50 ms into a cycle:
    // 112.5 + 28.125 = 140.625.
    tree.advance(step.advance);
    EXPECT_NEAR(rotation.presentationRotation(), step.degrees, 1e-6)
        << tree.clock->now().count() / 1e6 << " ms";
  }
  // More than twelve cycles have passed by now, so the animation repeats and does not stop after
  // one turn.
  EXPECT_TRUE(rotation.isAnimating());
  EXPECT_FALSE(tree.tree->activeAnimations().empty());
}

}  // namespace
}  // namespace core
