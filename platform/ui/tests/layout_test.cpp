// Layout by proposal, size and placement, with the fixed-advance measurer:
// text at 20 points advances 10 per character, lines are 24 high, the first
// baseline lies at 19. The root is centred in the tree's safe area.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/basic_views.h"
#include "platform/ui/containers.h"
#include "platform/ui/shape.h"
#include "platform/ui/stacks.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"
#include "platform/ui/text/fixed_advance_measurer.h"
#include "platform/ui/virtual_clock.h"
#include "tests/support/row_name.h"

namespace platform::ui {
namespace {

// Lays out small view trees and compares the frames of chosen nodes with exact numbers. Each table
// row supplies a view, a tree size, a safe area and the nodes to check, named by type and
// position; the fixture builds the tree and looks them up. Further tests check what a frame alone
// does not show: the path a circle draws, the limit on scrolling and the widths at which text is
// measured. The last of these builds its tree directly so that it can pass in a measurer that
// records.
const Color kLayoutRed{1, 0, 0, 1};

struct ExpectedFrame {
  // Modifiers are nodes too, so Frame and Padding can be looked up like Text.
  std::string type;
  // Counts from zero among the nodes of that type, in the order findAll returns them; an outer
  // stack comes before the ones inside it.
  int index;
  Rect frame;
};

struct LayoutRow {
  std::string name;
  std::function<View()> view;
  Size treeSize;
  // Starts with the top edge: {20, 0, 0, 0} keeps content below y = 20.
  EdgeInsets safeArea;
  std::vector<ExpectedFrame> frames;
};

class LayoutTable : public ::testing::TestWithParam<LayoutRow> {};

TEST_P(LayoutTable, PlacesEveryNodeWhereTheRuleSays) {
  const LayoutRow& row = GetParam();
  // The font is set on the outside and reaches the texts that set none of their own, which fixes
  // the numbers at 10 a character and 24 a line.
  testing::TestTree tree(row.view().font(Font::system(20)), row.treeSize, row.safeArea);
  for (const auto& expected : row.frames) {
    auto nodes = testing::findAll(tree.root(), expected.type);
    ASSERT_LT(static_cast<std::size_t>(expected.index), nodes.size()) << expected.type;
    const Rect frame = nodes[static_cast<std::size_t>(expected.index)]->frame();
    EXPECT_EQ(frame, expected.frame)
        << expected.type << " #" << expected.index << " is at " << frame.x << "," << frame.y << " "
        << frame.width << "x" << frame.height;
  }
}

// A colour takes whatever it is offered, so the frame gives it a size. Each box adds two nodes
// with the same rectangle, a Frame and a Color.
View colorBox(double width, double height) {
  return View(kLayoutRed).frame(width, height);
}

// Rectangles are x, y, width, height. In the first row the heights add up to 24 + 10 + 24 = 58, so
// the stack starts at (100 - 58) / 2 = 21 and the second text at 21 + 34 = 55; the narrower text
// is centred over the wider, 90 against 80. In the first spacer row two gaps of 8 and texts of 20
// and 40 leave 200 - 76 = 124. A child too wide for its frame is centred over it: the 90 wide text
// in a frame of 40 at 80 starts at 55.
INSTANTIATE_TEST_SUITE_P(
    Rules, LayoutTable,
    ::testing::Values(
        LayoutRow{"vstack_spacing_and_centre_alignment",
                  [] { return VStack({.spacing = 10}, {Text("ab"), Text("abcd")}); },
                  {200, 100},
                  {},
                  {{"Text", 0, {90, 21, 20, 24}}, {"Text", 1, {80, 55, 40, 24}}}},
        LayoutRow{"hstack_default_spacing_is_8",
                  [] { return HStack({Text("ab"), Text("abcd")}); },
                  {200, 100},
                  {},
                  {{"Text", 0, {66, 38, 20, 24}}, {"Text", 1, {94, 38, 40, 24}}}},
        LayoutRow{"vstack_leading_alignment",
                  [] { return VStack({.alignment = HorizontalAlignment::leading, .spacing = 0}, {Text("ab"), Text("abcd")}); },
                  {200, 100},
                  {},
                  {{"Text", 0, {80, 26, 20, 24}}, {"Text", 1, {80, 50, 40, 24}}}},
        LayoutRow{"spacer_takes_what_the_others_leave",
                  [] { return HStack({Text("ab"), Spacer(), Text("abcd")}); },
                  {200, 100},
                  {},
                  {{"Text", 0, {0, 38, 20, 24}}, {"Spacer", 0, {28, 50, 124, 0}}, {"Text", 1, {160, 38, 40, 24}}}},
        LayoutRow{"spacer_shrinks_to_its_minimum_when_content_is_tall",
                  [] { return VStack({.spacing = 0}, {colorBox(10, 90), Spacer(20), colorBox(10, 20)}); },
                  {200, 100},
                  {},
                  {{"Spacer", 0, {100, 75, 0, 20}}, {"Frame", 1, {95, 95, 10, 20}}}},
        // A spacer framed to a height keeps it beside a flexible child: the
        // colour gets what is left, and the stack stays within its offer.
        LayoutRow{"framed_spacer_keeps_its_height_beside_a_flexible_child",
                  [] { return VStack({.spacing = 0}, {Spacer().frame(std::nullopt, 12), View(kLayoutRed)}); },
                  {200, 100},
                  {},
                  {{"VStack", 0, {0, 0, 200, 100}}, {"Spacer", 0, {100, 0, 0, 12}}, {"Color", 0, {0, 12, 200, 88}}}},
        // A nested stack with spacers is flexible: it fills the free length
        // before the outer spacer, so its box sits in the middle of it.
        LayoutRow{"nested_stack_with_spacers_fills_before_an_outer_spacer",
                  [] {
                    // The last box takes 20 and the inner stack the other 80, leaving the outer
                    // spacer 0. Inside, the two spacers share 80 - 10 = 70, so the box sits at 35.
                    // The outer spacer is number 2 because the inner two are counted first.
                    return VStack({.spacing = 0},
                                  {VStack({.spacing = 0}, {Spacer(), colorBox(10, 10), Spacer()}),
                                   Spacer(), colorBox(10, 20)});
                  },
                  {200, 100},
                  {},
                  {{"VStack", 1, {95, 0, 10, 80}}, {"Frame", 0, {95, 35, 10, 10}}, {"Spacer", 2, {100, 80, 0, 0}}}},
        LayoutRow{"outer_spacer_keeps_its_minimum_beside_a_flexible_stack",
                  [] {
                    // As above, but 30 are held back for the outer spacer: the inner stack gets
                    // 100 - 20 - 30 = 50, its spacers 20 each, and the outer spacer starts at 50.
                    return VStack({.spacing = 0},
                                  {VStack({.spacing = 0}, {Spacer(), colorBox(10, 10), Spacer()}),
                                   Spacer(30), colorBox(10, 20)});
                  },
                  {200, 100},
                  {},
                  {{"Frame", 0, {95, 20, 10, 10}}, {"Spacer", 2, {100, 50, 0, 30}}}},
        LayoutRow{"padding_on_all_edges",
                  [] { return Text("ab").padding(10); },
                  {200, 100},
                  {},
                  {{"Padding", 0, {80, 28, 40, 44}}, {"Text", 0, {90, 38, 20, 24}}}},
        LayoutRow{"padding_on_one_edge",
                  [] { return Text("ab").padding(Edge::leading, 30); },
                  {200, 100},
                  {},
                  {{"Text", 0, {105, 38, 20, 24}}}},
        LayoutRow{"maximum_width_frame_pins_short_text_to_the_leading_edge",
                  [] { return Text("ab").frame({.maxWidth = INFINITY, .alignment = Alignment::leading()}); },
                  {200, 100},
                  {},
                  {{"Frame", 0, {0, 38, 200, 24}}, {"Text", 0, {0, 38, 20, 24}}}},
        LayoutRow{"min_44_frame_offered_100_by_60_takes_it_all",
                  [] { return Circle().fill(Color::white).frame({.minWidth = 44, .minHeight = 44}); },
                  {100, 60},
                  {},
                  {{"Frame", 0, {0, 0, 100, 60}}, {"Circle", 0, {0, 0, 100, 60}}}},
        LayoutRow{"min_44_frame_offered_less_stays_44",
                  [] { return Circle().fill(Color::white).frame({.minWidth = 44, .minHeight = 44}); },
                  {30, 30},
                  {},
                  {{"Circle", 0, {-7, -7, 44, 44}}}},
        LayoutRow{"fixed_width_frame_wraps_text",
                  [] { return Text("abcd efgh").frame(40, std::nullopt); },
                  {200, 100},
                  {},
                  {{"Text", 0, {80, 26, 40, 48}}}},
        LayoutRow{"fixed_size_text_keeps_its_ideal_width",
                  [] { return Text("abcd efgh").fixedSize().frame(40, std::nullopt); },
                  {200, 100},
                  {},
                  {{"Frame", 0, {80, 38, 40, 24}}, {"Text", 0, {55, 38, 90, 24}}}},
        LayoutRow{"overlay_top_trailing",
                  [] { return colorBox(100, 50).overlay(Text("ab"), Alignment::topTrailing()); },
                  {200, 100},
                  {},
                  {{"Frame", 0, {50, 25, 100, 50}}, {"Text", 0, {130, 25, 20, 24}}}},
        LayoutRow{"background_bottom_leading",
                  [] { return Text("abcd").background(colorBox(10, 10), Alignment::bottomLeading()); },
                  {200, 100},
                  {},
                  {{"Text", 0, {80, 38, 40, 24}}, {"Color", 0, {80, 52, 10, 10}}}},
        LayoutRow{"colour_background_reaches_into_the_safe_area_it_touches",
                  [] {
                    // The frame starts at 20 and is 80 high. Its colour background touches the
                    // safe area's top edge and so grows by those 20, to start at 0 and be 100
                    // high.
                    return VStack({Text("ab"), Spacer()}).frame({.maxWidth = INFINITY}).background(kLayoutRed);
                  },
                  {200, 100},
                  {20, 0, 0, 0},
                  {{"Frame", 0, {0, 20, 200, 80}}, {"Color", 0, {0, 0, 200, 100}}}},
        LayoutRow{"aspect_ratio_fit",
                  [] { return View(kLayoutRed).aspectRatio(2, ContentMode::fit); },
                  {200, 200},
                  {},
                  {{"Color", 0, {0, 50, 200, 100}}}},
        LayoutRow{"aspect_ratio_fill_overflows_its_frame",
                  [] { return View(kLayoutRed).aspectRatio(2, ContentMode::fill).frame(100, 100); },
                  {200, 200},
                  {},
                  {{"Frame", 0, {50, 50, 100, 100}}, {"Color", 0, {0, 50, 200, 100}}}},
        LayoutRow{"zstack_bottom_trailing",
                  [] { return ZStack({.alignment = Alignment::bottomTrailing()}, {colorBox(60, 40), Text("ab")}); },
                  {200, 100},
                  {},
                  {{"Frame", 0, {70, 30, 60, 40}}, {"Text", 0, {110, 46, 20, 24}}}},
        LayoutRow{"first_text_baseline_lines_up_fonts_of_two_sizes",
                  [] {
                    // At 40 points the baseline lies at 38 and at 20 points at 19. The taller text
                    // starts at (100 - 48) / 2 = 26, so the smaller must start 19 lower, at 45.
                    return HStack({.alignment = VerticalAlignment::firstTextBaseline},
                                  {Text("ab"), Text("ab").font(Font::system(40))});
                  },
                  {200, 100},
                  {},
                  {{"Text", 0, {66, 45, 20, 24}}, {"Text", 1, {94, 26, 40, 48}}}},
        LayoutRow{"alignment_guide_moves_a_child",
                  [] {
                    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 0},
                                  {Text("abcd"), Text("ab").alignmentGuide(HorizontalAlignment::leading,
                                                                           [](const ViewDimensions&) { return -10.0; })});
                  },
                  {200, 100},
                  {},
                  {{"Text", 0, {80, 26, 40, 24}}, {"Text", 1, {90, 50, 20, 24}}}},
        LayoutRow{"offset_moves_without_changing_layout",
                  [] { return HStack({.spacing = 0}, {Text("ab").offset(5, 7), Text("ab")}); },
                  {200, 100},
                  {},
                  {{"Text", 0, {85, 45, 20, 24}}, {"Text", 1, {100, 38, 20, 24}}}},
        LayoutRow{"geometry_reader_takes_the_offer_and_builds_from_it",
                  [] {
                    return GeometryReader([](const GeometryProxy& proxy) {
                      // The cast drops the fraction, so the text is 200 in three characters, 30
                      // wide. It lies at the reader's top left corner and is not centred.
                      return Text(std::to_string(static_cast<int>(proxy.size.width)));
                    });
                  },
                  {200, 100},
                  {},
                  {{"GeometryReader", 0, {0, 0, 200, 100}}, {"Text", 0, {0, 0, 30, 24}}}},
        LayoutRow{"scroll_view_shows_content_at_its_ideal_height_centred_across",
                  [] { return ScrollView(VStack({.spacing = 0}, {colorBox(50, 80), colorBox(50, 80)})); },
                  {200, 100},
                  {},
                  {{"ScrollView", 0, {0, 0, 200, 100}}, {"Color", 1, {75, 80, 50, 80}}}},
        LayoutRow{"negative_and_undefined_lengths_count_as_zero",
                  [] {
                    // None of the three lengths counts: with no spacing or padding two lines of 24
                    // make 48, start at (100 - 48) / 2 = 26 and follow on at 50.
                    return VStack({.spacing = -5}, {Text("ab"), Text("ab")}).padding(-3).frame(NAN, std::nullopt);
                  },
                  {200, 100},
                  {},
                  {{"Text", 0, {90, 26, 20, 24}}, {"Text", 1, {90, 50, 20, 24}}}},
        LayoutRow{"infinite_padding_and_fixed_width_count_as_none",
                  [] { return Text("ab").padding(INFINITY).frame(INFINITY, 30); },
                  {200, 100},
                  {},
                  {{"Frame", 0, {90, 35, 20, 30}}, {"Text", 0, {90, 38, 20, 24}}}},
        LayoutRow{"a_maximum_below_the_minimum_is_raised_to_it",
                  [] { return View(kLayoutRed).frame({.minWidth = 50, .maxWidth = 20}); },
                  {200, 100},
                  {},
                  {{"Color", 0, {75, 0, 50, 100}}}},
        LayoutRow{"empty_for_each_adds_no_spacing",
                  [] { return VStack({Text("ab"), ForEach(-3, [](long) { return Text("x"); }), Text("ab")}); },
                  {200, 100},
                  {},
                  {{"Text", 1, {90, 54, 20, 24}}}}),
    kit::testing::RowName());

TEST(Layout, ACircleIsTheLargestThatFitsItsFrameCentred) {
  testing::TestTree tree(Circle().fill(Color::white).frame({.minWidth = 44, .minHeight = 44}),
                         {100, 60});
  Node* circle = testing::findFirst(tree.root(), "Circle");
  ASSERT_NE(circle, nullptr);
  const auto& shape = dynamic_cast<const ShapeViewImpl&>(circle->impl());
  // The node keeps the full frame of 100 by 60; only the path is round. The shorter side sets the
  // diameter to 60, and (100 - 60) / 2 = 20 centres it.
  EXPECT_EQ(shape.path(circle->frame()), Path::circle({20, 0, 60, 60}));
}

TEST(Layout, ScrollingMovesTheContentWithinItsRange) {
  testing::TestTree tree(ScrollView(VStack({.spacing = 0}, {colorBox(50, 80), colorBox(50, 80)})),
                         {200, 100});
  Node* scroll = testing::findFirst(tree.root(), "ScrollView");
  // The content is 160 high in a view of 100, so the offset can go no further than 60, whatever is
  // asked for.
  ScrollViewImpl::scrollTo(*scroll, {0, 1000});
  tree.tree->setNeedsLayout();
  tree.tree->update();
  EXPECT_EQ(ScrollViewImpl::offset(*scroll), (Point{0, 60}));
  // The second box lies at 80 in the content, less the 60 scrolled.
  EXPECT_EQ(testing::findAll(tree.root(), "Color")[1]->frame(), (Rect{75, 20, 50, 80}));
}

// Counts the widths the layout asks the text engine for.
class LayoutCountingMeasurer final : public TextMeasurer {
 public:
  TextMetrics measure(std::string_view text, const TextStyle& style,
                      std::optional<double> maxWidth) const override {
    // Noted before the real measurement, and an absent width too, so that the list holds the
    // requests exactly as made.
    widths.push_back(maxWidth);
    return inner.measure(text, style, maxWidth);
  }
  FixedAdvanceMeasurer inner;
  // Mutable because measure() is const and still has to record.
  mutable std::vector<std::optional<double>> widths;
};

TEST(Layout, AStackProbingATextNeverHasItWrappedAtZeroWidth) {
  // Kept in a variable of its own, since the options are moved into the tree while the recorded
  // widths are read afterwards.
  auto measurer = std::make_shared<LayoutCountingMeasurer>();
  ViewTree::Options options;
  options.size = {200, 100};
  options.measurer = measurer;
  options.clock = std::make_shared<VirtualClock>();
  // The text is 25 characters, 250 wide, against 200 - 24 - 8 = 168 on offer. It breaks into lines
  // of 110 and 130, so the row is 24 + 8 + 130 = 162 wide, starts at 19 and puts the text at 51.
  auto tree = ViewTree::make(
      HStack({colorBox(24, 24), Text("passport or identity card").font(Font::system(20))}),
      std::move(options));
  for (const auto& width : measurer->widths) EXPECT_NE(width, std::optional<double>(0.0));
  // The circle first, then the text the rest (168): it wraps to two lines.
  EXPECT_EQ(testing::findFirst(*tree->root(), "Text")->frame(), (Rect{51, 26, 130, 48}));
}

}  // namespace
}  // namespace platform::ui
