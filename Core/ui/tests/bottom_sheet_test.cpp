// The bottom sheet view: the handle and the content's place, the colours of
// the sheet tokens, the top corners' radius, and the self-sizing flag its
// content reads (and nothing outside it does).

#include "Core/ui/components/bottom_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Core/ui/theme/theme_environment.h"
#include "design-tokens/bottom_sheet_tokens.h"
#include "platform/graphics/user_interface_style.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/inspector.h"
#include "platform/ui/paint_views.h"
#include "platform/ui/shape.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"
#include "public-api/theme.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

namespace ui = platform::ui;
using ui::testing::TestTree;

// Checks the bottom sheet by laying it out in a test tree and reading frames, colours and labels
// back through an inspector. Table-driven cases cover the handle's effect on layout and the limits
// on the corner radius, while plain tests cover the colours per mode and the self-sizing flag. The
// sheets in the layout and colour tests share this content, found by its "content" identifier. Its
// odd green background keeps the content's own fill from passing for the sheet's background in the
// colour search.
ui::View sheetContent() {
  // On a colour no token has.
  return ui::Text("Content")
      .background(ui::View(platform::Color{0.1, 0.9, 0.2, 1}))
      .accessibilityIdentifier("content");
}

struct SheetHandleCase {
  std::string name;
  bool showsDragHandle;
  // Distance from the sheet's top edge to the content's top edge, in points. With the handle it is
  // 12 above it, 3 for its height and 24 below it, so 39; without it, 12.
  double contentTop;
};

class BottomSheetHandle : public ::testing::TestWithParam<SheetHandleCase> {};

TEST_P(BottomSheetHandle, PlacesTheContentUnderTheHandleOrTwelvePointsDown) {
  const auto& row = GetParam();
  // Fixing only the vertical axis gives the sheet its ideal height while the width still follows
  // the screen. The height check below needs this, as a sheet stretched to the screen would not
  // measure content plus margins.
  TestTree tree(ui::View(BottomSheet(row.showsDragHandle, sheetContent)).fixedSize(false, true));
  ui::Inspector inspector(tree.tree);
  const auto sheetTop = inspector.root().frame().y;
  ASSERT_NE(inspector.find("content"), nullptr);
  const auto contentFrame = inspector.find("content")->frame();
  EXPECT_DOUBLE_EQ(contentFrame.y - sheetTop, row.contentTop);
  // The content, then 12 points to the sheet's bottom.
  EXPECT_DOUBLE_EQ(inspector.root().frame().height, row.contentTop + contentFrame.height + 12);
  const auto handles = inspector.findAll("RoundedRectangle");
  // Asserted rather than expected, because the block below indexes the first handle.
  ASSERT_EQ(handles.size(), row.showsDragHandle ? 1u : 0u);
  if (row.showsDragHandle) {
    EXPECT_EQ(handles[0]->frame().size(), (ui::Size{48, 3}));
    EXPECT_DOUBLE_EQ(handles[0]->frame().y - sheetTop, 12);
    EXPECT_DOUBLE_EQ(handles[0]->frame().center().x, 195) << "centred on a 390-point screen";
  }
  // Only the content is read out: the handle is hidden from the screen reader.
  const auto order = inspector.readingOrder();
  ASSERT_EQ(order.size(), 1u);
  EXPECT_EQ(order[0].identifier, "content");
}

INSTANTIATE_TEST_SUITE_P(BottomSheet, BottomSheetHandle,
                         ::testing::Values(SheetHandleCase{"WithHandle", true, 12 + 3 + 24},
                                           SheetHandleCase{"WithoutHandle", false, 12}),
                         kit::testing::RowName());

TEST(BottomSheet, TakesItsColoursFromTheSheetTokensOfTheMode) {
  for (const auto style :
       {platform::UserInterfaceStyle::light, platform::UserInterfaceStyle::dark}) {
    // The style must be in force before the tokens are read and the tree is built, so that both
    // resolve to the same mode. It is scoped to one pass of the loop.
    platform::ScopedUserInterfaceStyle scoped{style};
    const auto tokens = TokensThemeKey::defaultValue().bottomSheet();
    TestTree tree(BottomSheet(true, sheetContent));
    ui::Inspector inspector(tree.tree);
    const auto* handle = inspector.findFirst("RoundedRectangle");
    ASSERT_NE(handle, nullptr);
    // A cast to a reference throws on a wrong type, so an unexpected view fails the test instead
    // of yielding null.
    const auto& handleShape = dynamic_cast<const ui::ShapeViewImpl&>(handle->impl());
    EXPECT_EQ(handleShape.color(), tokens.bottomSheetHandleContentColorDefault());
    bool backgroundFound = false;
    // Both the content and the sheet can contribute colour nodes, so one match among them is
    // enough and their order does not matter.
    for (const auto* node : inspector.findAll("Color")) {
      const auto& colour = dynamic_cast<const ui::ColorViewImpl&>(node->impl()).color();
      backgroundFound |= colour == tokens.bottomSheetBackgroundColor();
    }
    EXPECT_TRUE(backgroundFound);
  }
}

struct SheetRadiusCase {
  std::string name;
  // The radius asked for, which may be too large, negative or not a number; the field radius below
  // holds what should be drawn.
  double cornerRadius;
  ui::Rect rect;
  double radius;
};

class TopCorners : public ::testing::TestWithParam<SheetRadiusCase> {};

TEST_P(TopCorners, AreRoundedByAtMostHalfTheSmallerSide) {
  const auto& row = GetParam();
  const auto path = TopRoundedRectangle(row.cornerRadius).path(row.rect);
  // Guards the index 1 and the size minus 2 used below.
  ASSERT_GE(path.elements().size(), 2u);
  // From the bottom-left corner straight up to where the top-left arc starts.
  const auto& up = path.elements()[1];
  EXPECT_EQ(up.kind, ui::PathElement::Kind::line);
  // Y grows downwards, so the left edge stops one radius below the top: at 24 for the wide case,
  // at 20 for the narrow one.
  EXPECT_DOUBLE_EQ(up.points[0].y, row.rect.y + row.radius);
  for (const auto& element : path.elements()) {
    for (const auto& point : element.points) {
      EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
    }
  }
  // The bottom corners stay square: the outline ends at the bottom right.
  const auto& last = path.elements()[path.elements().size() - 2];
  EXPECT_EQ(last.points[0], (ui::Point{row.rect.x + row.rect.width, row.rect.y + row.rect.height}));
}

// Half the smaller side caps the radius: a width of 40 turns 24 into 20, and a height of 30 turns
// it into 15. An empty rectangle, a negative radius and a NaN all come down to 0.
INSTANTIATE_TEST_SUITE_P(BottomSheet, TopCorners,
                         ::testing::Values(SheetRadiusCase{"Wide", 24, {0, 0, 390, 300}, 24},
                                           SheetRadiusCase{"Narrow", 24, {0, 0, 40, 300}, 20},
                                           SheetRadiusCase{"Short", 24, {0, 0, 390, 30}, 15},
                                           SheetRadiusCase{"Empty", 24, {0, 0, 0, 0}, 0},
                                           SheetRadiusCase{
                                               "NegativeRadius", -5, {0, 0, 390, 300}, 0},
                                           SheetRadiusCase{"NotANumber",
                                                           std::numeric_limits<double>::quiet_NaN(),
                                                           {0, 0, 390, 300},
                                                           0}),
                         kit::testing::RowName());

// Shows whether its container takes the content's height.
struct SheetSelfSizingProbe {
  std::string identifier;
  ui::View body() const {
    // The flag is read while the body is evaluated, so the label records the value at the probe's
    // own place in the tree.
    const bool selfSizing = ui::useEnvironment<ui::IsSelfSizingContainerKey>();
    return ui::Text(selfSizing ? "self-sizing" : "full").accessibilityIdentifier(identifier);
  }
};

TEST(BottomSheet, TellsOnlyItsContentThatItsContainerTakesTheContentsHeight) {
  // The outside probe is a sibling of the sheet, so a flag set too high in the tree would change
  // its label. The inside one sits in a nested stack, which shows that the flag also reaches
  // deeper descendants.
  TestTree tree(ui::VStack({
      SheetSelfSizingProbe{"outside"},
      BottomSheet(true, [] { return ui::VStack({SheetSelfSizingProbe{"inside"}}); }),
  }));
  ui::Inspector inspector(tree.tree);
  EXPECT_EQ(inspector.element("inside")->label, "self-sizing");
  EXPECT_EQ(inspector.element("outside")->label, "full");
}

}  // namespace
}  // namespace core
