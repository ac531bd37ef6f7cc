// The wheel over a tree: where a notch lands (on a row, between rows, in a
// margin, over a view inside another) and which scroll views each of its
// axes moves: the innermost along that axis under the pointer that can
// still move.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/basic_views.h"
#include "platform/ui/containers.h"
#include "platform/ui/inspector.h"
#include "platform/ui/layout_modifiers.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/tests/view_test_support.h"
#include "tests/support/row_name.h"

namespace platform::ui {
namespace {

using testing::TestTree;

constexpr double kRow = 60;
constexpr double kGap = 20;
constexpr double kMargin = 24;

View box(double width, double height, double grey) {
  return View(Color{grey, grey, grey, 1}).frame(width, height);
}

// A list with a margin round rows that stand apart: a row, a carousel of
// three wide cards, a row, a short list of its own (which shrinks to one
// row on demand), then rows enough to scroll.
struct Feed {
  std::optional<State<bool>>* shrunk;
  View body() const {
    auto small = useState(false);
    *shrunk = small;
    std::vector<View> cards;
    for (int i = 0; i < 3; ++i) cards.push_back(box(200, 80, 0.2 + 0.2 * i));
    std::vector<View> inner;
    for (int i = 0; i < (small.get() ? 1 : 5); ++i) inner.push_back(box(200, 40, 0.3 + 0.1 * i));
    std::vector<View> rows{box(200, kRow, 0.5),
                           ScrollView(HStack({.spacing = 0}, std::move(cards)), Axis::horizontal)
                               .frame(std::nullopt, 80),
                           box(200, kRow, 0.6),
                           ScrollView(VStack({.spacing = 0}, std::move(inner)))
                               .frame(std::nullopt, small.get() ? 40 : 100)};
    for (int i = 0; i < 6; ++i) rows.push_back(box(200, kRow, 0.7));
    return ScrollView(VStack({.spacing = kGap}, std::move(rows)).padding(kMargin));
  }
};

enum class Under { none, list, carousel, inner };

struct Offsets {
  double list = 0;
  double carousel = 0;
  double inner = 0;
  bool operator==(const Offsets&) const = default;
};

void PrintTo(const Offsets& offsets, std::ostream* os) {
  *os << "{list " << offsets.list << ", carousel " << offsets.carousel << ", inner "
      << offsets.inner << "}";
}

// What was done before the notch.
enum class Before { nothing, carouselAtItsEnd, innerAtItsEnd, innerShrunk };
// Where the pointer is: the middle of the first row, between it and the
// carousel, in the margin beside it, the middle of the carousel, the middle
// of the inner list as it was before anything was done.
enum class Spot { row, gap, margin, carousel, inner };

struct WheelCase {
  std::string name;
  Before before;
  Spot spot;
  double deltaX = 0;
  double deltaY = 0;
  // The innermost scroll view under the pointer.
  Under under;
  // How far each view moved.
  Offsets moved;
};

void PrintTo(const WheelCase& row, std::ostream* os) {
  *os << row.name;
}

class Wheel : public ::testing::TestWithParam<WheelCase> {};

TEST_P(Wheel, MovesEachAxisOfTheInnermostViewThatCan) {
  const auto& param = GetParam();
  std::optional<State<bool>> shrunk;
  TestTree feed(View(Feed{&shrunk}), {300, 400});
  Inspector inspector(feed.tree);
  auto views = inspector.findAll("ScrollView");
  ASSERT_EQ(views.size(), 3u);
  Node& list = *views[0];
  Node& carousel = *views[1];
  Node& inner = *views[2];
  const Rect row = inspector.findAll("Color").front()->frame();
  const Point at = [&] {
    switch (param.spot) {
      case Spot::row:
        return row.center();
      case Spot::gap:
        return Point{row.midX(), row.maxY() + kGap / 2};
      case Spot::margin:
        return Point{kMargin / 2, row.midY()};
      case Spot::carousel:
        return carousel.frame().center();
      case Spot::inner:
        return inner.frame().center();
    }
    return Point{};
  }();
  if (param.before == Before::carouselAtItsEnd)
    inspector.scroll(carousel, ScrollViewImpl::maximumOffset(carousel));
  if (param.before == Before::innerAtItsEnd || param.before == Before::innerShrunk)
    inspector.scroll(inner, ScrollViewImpl::maximumOffset(inner));
  if (param.before == Before::innerShrunk) {
    shrunk->set(true);
    feed.tree->update();
  }
  const auto offsets = [&] {
    return Offsets{ScrollViewImpl::offset(list).y, ScrollViewImpl::offset(carousel).x,
                   ScrollViewImpl::offset(inner).y};
  };
  const Offsets start = offsets();

  const Node* hit = inspector.hitTest(at);
  while (hit && hit->typeName() != "ScrollView") hit = hit->parent();
  const Under under = hit == &list       ? Under::list
                      : hit == &carousel ? Under::carousel
                      : hit == &inner    ? Under::inner
                                         : Under::none;
  EXPECT_EQ(under, param.under);

  const bool taken = inspector.send(ScrollEvent{at, param.deltaX, param.deltaY});
  const Offsets end = offsets();
  EXPECT_EQ(
      (Offsets{end.list - start.list, end.carousel - start.carousel, end.inner - start.inner}),
      param.moved);
  EXPECT_EQ(taken, param.moved != Offsets{});
}

INSTANTIATE_TEST_SUITE_P(
    Notches, Wheel,
    ::testing::Values(
        WheelCase{"OnARow", Before::nothing, Spot::row, 0, 30, Under::list, {30, 0, 0}},
        // Where nothing paints, the list is still what lies under the pointer.
        WheelCase{"BetweenTwoRows", Before::nothing, Spot::gap, 0, 30, Under::list, {30, 0, 0}},
        WheelCase{"InTheMargin", Before::nothing, Spot::margin, 0, 30, Under::list, {30, 0, 0}},
        WheelCase{"UpAtTheTop", Before::nothing, Spot::row, 0, -30, Under::list, {0, 0, 0}},
        WheelCase{
            "ACarouselAcross", Before::nothing, Spot::carousel, 30, 0, Under::carousel, {0, 30, 0}},
        // A vertical swipe drifting sideways: the list down, the carousel by
        // the drift.
        WheelCase{"DownOverACarouselWithADrift",
                  Before::nothing,
                  Spot::carousel,
                  4,
                  30,
                  Under::carousel,
                  {30, 4, 0}},
        WheelCase{"DownOverACarouselAtItsEndWithADrift",
                  Before::carouselAtItsEnd,
                  Spot::carousel,
                  4,
                  30,
                  Under::carousel,
                  {30, 0, 0}},
        WheelCase{"AcrossACarouselAtItsEnd",
                  Before::carouselAtItsEnd,
                  Spot::carousel,
                  30,
                  0,
                  Under::carousel,
                  {0, 0, 0}},
        WheelCase{"DownANestedList", Before::nothing, Spot::inner, 0, 30, Under::inner, {0, 0, 30}},
        WheelCase{"DownANestedListAtItsEnd",
                  Before::innerAtItsEnd,
                  Spot::inner,
                  0,
                  30,
                  Under::inner,
                  {30, 0, 0}},
        // Scrolled, then down to one row: where its middle was lies the
        // outer list now, which takes the notch.
        WheelCase{"WhereANestedListShrankFrom",
                  Before::innerShrunk,
                  Spot::inner,
                  0,
                  30,
                  Under::list,
                  {30, 0, 0}}),
    kit::testing::RowName());

}  // namespace
}  // namespace platform::ui
