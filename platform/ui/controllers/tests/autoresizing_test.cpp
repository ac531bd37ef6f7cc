// Autoresizing: how a view follows a new size of its superview, and how a
// window's new size carries down to its root, the containers of its
// presentations and the presented views, at rest and while they move.

#include "platform/ui/controllers/autoresizing_mask.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/controllers/presentation_controller.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/controllers/view.h"
#include "tests/support/row_name.h"

namespace platform::ui::controllers::testing {
namespace {

using Mask = AutoresizingMask;

// A frame inside a superview of size before, and the frame expected once that superview has size
// after under the mask.
struct AutoresizingRow {
  std::string name;
  Rect frame;
  Size before;
  Size after;
  AutoresizingMask mask;
  Rect expected;
};

// The rule is a plain function of its arguments, so this suite needs neither the fixture's clock
// nor a window.
class AutoresizingRule : public ::testing::TestWithParam<AutoresizingRow> {};

TEST_P(AutoresizingRule, SharesTheChangeAmongTheFlexibleParts) {
  const auto& row = GetParam();
  EXPECT_EQ(autoresizedFrame(row.frame, row.before, row.after, row.mask), row.expected);
}

// Along each axis the change is shared among the flexible parts by their lengths. In the row with
// margins and width, 20, 60 and 20 make up 100; the 50 gained splits into 10, 30 and 10, giving x
// 30 and width 90. In the shrinking row the width would become 50 - 80 = -30 and stops at 0. With
// no lengths to go by, the last row splits 90 into three parts of 30, while the height, the one
// flexible part on its axis, takes all 50.
const AutoresizingRow kAutoresizingRows[] = {
    {"no mask keeps the frame",
     {10, 20, 30, 40},
     {100, 100},
     {200, 300},
     Mask::none(),
     {10, 20, 30, 40}},
    {"a flexible size keeps the margins",
     {10, 20, 80, 60},
     {100, 100},
     {200, 160},
     Mask::flexibleSize(),
     {10, 20, 180, 120}},
    {"a flexible size fills a superview it filled",
     {0, 0, 320, 480},
     {320, 480},
     {1200, 900},
     Mask::flexibleSize(),
     {0, 0, 1200, 900}},
    {"a flexible left margin keeps the right one",
     {10, 0, 30, 10},
     {100, 10},
     {150, 10},
     Mask::flexibleLeftMargin(),
     {60, 0, 30, 10}},
    {"two flexible margins keep a centred view centred",
     {25, 0, 50, 10},
     {100, 10},
     {200, 10},
     Mask::flexibleLeftMargin() | Mask::flexibleRightMargin(),
     {75, 0, 50, 10}},
    {"margins and width share in proportion to their lengths",
     {20, 0, 60, 10},
     {100, 10},
     {150, 10},
     Mask::flexibleLeftMargin() | Mask::flexibleWidth() | Mask::flexibleRightMargin(),
     {30, 0, 90, 10}},
    {"a flexible top margin keeps the view on the bottom edge",
     {0, 80, 100, 20},
     {100, 100},
     {100, 50},
     Mask::flexibleTopMargin() | Mask::flexibleWidth(),
     {0, 30, 100, 20}},
    {"a length shrinks to zero and no further",
     {0, 0, 50, 10},
     {100, 10},
     {20, 10},
     Mask::flexibleWidth(),
     {0, 0, 0, 10}},
    {"flexible parts without length share the change evenly",
     {0, 0, 0, 0},
     {0, 0},
     {90, 50},
     Mask::flexibleLeftMargin() | Mask::flexibleWidth() | Mask::flexibleRightMargin() |
         Mask::flexibleHeight(),
     {30, 0, 30, 50}},
};

INSTANTIATE_TEST_SUITE_P(Rows, AutoresizingRule, ::testing::ValuesIn(kAutoresizingRows),
                         kit::testing::RowName());

using Autoresizing = ControllerTest;

// Frames are read straight after each new size, without a layout in between: the masks are applied
// when the size is set, through more than one level of views.
TEST_F(Autoresizing, ANewSizeCarriesDownThroughMaskedViewsAtOnce) {
  auto top = std::make_shared<View>(Rect{0, 0, 320, 480});
  auto filling = std::make_shared<View>(Rect{0, 0, 320, 480});
  filling->setAutoresizingMask(Mask::flexibleSize());
  // Starts flush with the bottom edge, as 430 + 50 = 480. With a flexible top margin and a fixed
  // height it has to stay there.
  auto bar = std::make_shared<View>(Rect{0, 430, 320, 50});
  bar->setAutoresizingMask(Mask::flexibleTopMargin() | Mask::flexibleWidth());
  auto fixed = std::make_shared<View>(Rect{10, 10, 50, 50});
  top->addSubview(filling);
  filling->addSubview(bar);
  filling->addSubview(fixed);
  // Clears the need for layout left from building the tree, so that needsLayout below can be put
  // down to the new size.
  top->layoutIfNeeded();

  top->setFrame({0, 0, 360, 640});
  EXPECT_EQ(filling->frame(), (Rect{0, 0, 360, 640}));
  // The height grows by 160, from 480 to 640, and the top margin takes it all: 430 + 160 = 590.
  EXPECT_EQ(bar->frame(), (Rect{0, 590, 360, 50}));
  EXPECT_EQ(fixed->frame(), (Rect{10, 10, 50, 50}));
  EXPECT_TRUE(filling->needsLayout());
  EXPECT_TRUE(bar->needsLayout());

  // A new bounds size does the same; a new bounds origin (scrolling) does not.
  top->setBounds({0, 0, 1200, 900});
  EXPECT_EQ(filling->frame(), (Rect{0, 0, 1200, 900}));
  // Worked out from the frame the last resize left: 260 more in height moves the bar from 590 to
  // 850.
  EXPECT_EQ(bar->frame(), (Rect{0, 850, 1200, 50}));
  // The size is the same as before and just the origin moves, so there is no change to share out.
  top->setBounds({0, 100, 1200, 900});
  EXPECT_EQ(filling->frame(), (Rect{0, 0, 1200, 900}));
}

TEST_F(Autoresizing, ControllerViewsFollowWhatHoldsThem) {
  auto parent = std::make_shared<ViewController>();
  auto child = std::make_shared<ViewController>();
  auto window = show(parent);
  window->setFrame({0, 0, 320, 480});
  window->layoutIfNeeded();
  // Placed once at the parent's bounds, as a container places a child.
  parent->addChild(child);
  // No mask is set anywhere in this test. That the child still follows the window later comes from
  // the views the controllers make for themselves.
  child->view()->setFrame(parent->view()->bounds());
  parent->view()->addSubview(child->view());
  child->didMove(parent);

  window->setFrame({0, 0, 1200, 900});
  window->layoutIfNeeded();
  EXPECT_EQ(parent->view()->frame(), (Rect{0, 0, 1200, 900}));
  EXPECT_EQ(child->view()->frame(), (Rect{0, 0, 1200, 900}));
}

struct FollowingRow {
  std::string name;
  ModalPresentationStyle style;
};

// The fixture supplies the clock and the window, the parameter the style, so the same checks run
// for sheets and for full-screen styles.
class PresentationsFollowTheWindow : public ControllerTest,
                                     public ::testing::WithParamInterface<FollowingRow> {};

TEST_P(PresentationsFollowTheWindow, TheContainerAndThePresentedViewTakeTheWindowsBounds) {
  auto presenter = std::make_shared<ViewController>();
  auto presented = std::make_shared<ViewController>();
  // A view of its own, without a mask: the presentation keeps it in place.
  presented->setView(std::make_shared<View>(Rect{0, 0, 10, 10}));
  presented->setModalPresentationStyle(GetParam().style);
  auto window = show(presenter);
  window->setFrame({0, 0, 430, 860});
  window->layoutIfNeeded();
  // Not animated, so the frames below are those of a view in its place, not on its way there.
  presenter->present(presented, false);
  const auto& container = presented->presentationController()->containerView();

  // One size smaller than the starting 430 by 860 and one wider, in the same presentation, so that
  // both shrinking and growing are followed, one after the other.
  for (const Rect bounds : {Rect{0, 0, 360, 640}, Rect{0, 0, 1200, 900}}) {
    // The width tells which of the two passes failed.
    SCOPED_TRACE(bounds.width);
    window->setFrame(bounds);
    window->layoutIfNeeded();
    EXPECT_EQ(container->frame(), bounds);
    // The view is held against the frame its presentation controller works out, and then against
    // the bounds themselves; the first alone would pass if both were wrong in the same way.
    EXPECT_EQ(presented->view()->frame(),
              presented->presentationController()->frameOfPresentedViewInContainerView());
    EXPECT_EQ(presented->view()->frame(), bounds);
    EXPECT_EQ(presenter->view()->frame(), bounds);
  }
}

// The sheet styles are expected to fill the window at both sizes too, even at 1200 by 900.
const FollowingRow kFollowingRows[] = {
    {"full screen", ModalPresentationStyle::fullScreen},
    {"over full screen", ModalPresentationStyle::overFullScreen},
    {"page sheet", ModalPresentationStyle::pageSheet},
    {"form sheet", ModalPresentationStyle::formSheet},
};

INSTANTIATE_TEST_SUITE_P(Styles, PresentationsFollowTheWindow, ::testing::ValuesIn(kFollowingRows),
                         kit::testing::RowName());

TEST_F(Autoresizing, AResizeDuringAPresentationOrADismissalEndsWithTheNewBounds) {
  auto presenter = std::make_shared<ViewController>();
  auto presented = std::make_shared<ViewController>();
  presented->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
  auto window = show(presenter);
  window->setFrame({0, 0, 430, 860});
  window->layoutIfNeeded();

  presenter->present(presented, true);
  advance(0.1);
  // Proves the slide is under way: the frame shown still differs from the one the view is heading
  // for. Without this the resize might fall outside the transition.
  ASSERT_NE(presented->view()->presentationFrame(), presented->view()->frame());
  window->setFrame({0, 0, 1200, 900});
  window->layoutIfNeeded();
  // The slide ends where the view now belongs.
  EXPECT_EQ(presented->view()->frame(), (Rect{0, 0, 1200, 900}));
  EXPECT_EQ(presented->view()->presentationFrame(), presented->view()->frame());
  // The view has jumped to its final place, but the transition itself is not over: its coordinator
  // stays until the clock reaches the end.
  ASSERT_NE(presented->transitionCoordinator(), nullptr);
  advance(1);
  // The clock alone is not enough. Work left on the main queue gets its turn here before the test
  // looks for the end of the transition.
  runMainQueueTurn();
  EXPECT_EQ(presented->transitionCoordinator(), nullptr);
  EXPECT_EQ(presented->view()->frame(), (Rect{0, 0, 1200, 900}));
  EXPECT_EQ(presented->presentationController()->containerView()->frame(), (Rect{0, 0, 1200, 900}));

  presented->dismiss(true);
  advance(0.1);
  // Resized part of the way through the dismissal, to a size smaller than the one it began with.
  // The presenter must end up with this size, not the earlier one.
  window->setFrame({0, 0, 360, 640});
  window->layoutIfNeeded();
  advance(1);
  runMainQueueTurn();
  EXPECT_EQ(presenter->presentedViewController(), nullptr);
  // Only the presenter's view is left in the window, on its bounds.
  ASSERT_EQ(window->subviews().size(), 1u);
  // The count asserted just before makes front() valid, and finding the presenter's view there
  // shows that the presentation's container has left the window.
  EXPECT_EQ(window->subviews().front(), presenter->view());
  EXPECT_EQ(presenter->view()->frame(), (Rect{0, 0, 360, 640}));
}

}  // namespace
}  // namespace platform::ui::controllers::testing
