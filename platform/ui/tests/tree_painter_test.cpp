// Painting a laid-out tree: pixel probes at known points.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/inspector.h"
#include "platform/ui/paint_views.h"
#include "platform/ui/shape.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"
#include "platform/ui/tree_input.h"
#include "platform/ui/tree_painter.h"
#include "tests/support/row_name.h"

namespace platform::ui {
namespace {

TEST(TreePainter, PaintsBackgroundsShapesAndOpacityWhereTheLayoutPutThem) {
  const Color blue{0, 0, 1, 1};
  testing::TestTree tree(
      Circle()
          .fill(Color::white)
          .frame({.minWidth = 44, .minHeight = 44})
          .overlay(Rectangle().fill(blue).frame(10, 10).opacity(0.5), Alignment::topLeading())
          .background(Color::black),
      {100, 60});
  Painter painter(100, 60, 1);
  paintTree(tree.root(), painter);
  // The circle of diameter 60 is centred: white in the middle, black beyond
  // its edge at the frame's side.
  EXPECT_EQ(painter.pixel(50, 30), (Pixel{255, 255, 255, 255}));
  EXPECT_EQ(painter.pixel(95, 30), (Pixel{0, 0, 0, 255}));
  // Half-transparent blue over black at the top leading corner.
  const Pixel corner = painter.pixel(2, 2);
  EXPECT_EQ(corner.red, 0);
  EXPECT_NEAR(corner.blue, 128, 2);
}

TEST(TreePainter, TextTakesTheForegroundColourOfTheScheme) {
  testing::TestTree tree(
      Text("W").font(Font::system(40)).foregroundColor(Color{1, 0, 0, 1}).background(Color::white),
      {40, 48});
  Painter painter(40, 48, 1);
  paintTree(tree.root(), painter);
  bool red = false;
  for (int y = 0; y < 48 && !red; ++y) {
    for (int x = 0; x < 40 && !red; ++x) {
      const Pixel pixel = painter.pixel(x, y);
      red = pixel.red > 200 && pixel.green < 80 && pixel.blue < 80;
    }
  }
  EXPECT_TRUE(red);
}

// A hook paints a node in its place: what the tree lays over it still covers
// it, and the node's own content and children are left to the hook.
TEST(TreePainter, AHookPaintsANodeInItsPlaceInTheTree) {
  const Color red{1, 0, 0, 1};
  const Color green{0, 1, 0, 1};
  testing::TestTree tree(Rectangle().fill(red).frame(40, 40).overlay(
                             Rectangle().fill(green).frame(10, 10), Alignment::topLeading()),
                         {40, 40});
  Painter painter(40, 40, 1);
  paintTree(tree.root(), painter, [&](const Node& node, Painter& p) {
    const auto* shape = dynamic_cast<const ShapeViewImpl*>(&node.impl());
    if (!shape || shape->color() != red) return false;
    p.fill(Path::rect(node.frame()), Color{0, 0, 1, 1});
    return true;
  });
  EXPECT_EQ(painter.pixel(20, 20), (Pixel{0, 0, 255, 255}));
  EXPECT_EQ(painter.pixel(5, 5), (Pixel{0, 255, 0, 255}));
}

// The caret of the field with keyboard focus, probed along the middle row of
// a 200 by 40 field at 20 points (the fixed-advance measurer: 10 points a
// character), the text line from x = 0.
struct CaretCase {
  std::string name;
  std::string text;
  bool focused = true;
  bool disabled = false;
  // Where editing left the caret (a byte offset); the end when none.
  std::optional<std::size_t> caret;
  // The columns painted in the accent colour.
  std::vector<int> caretColumns;
  std::string placeholder = "Name";
};

void PrintTo(const CaretCase& row, std::ostream* os) {
  *os << row.name;
}

// The columns of a row painted in the accent colour (the caret's).
std::vector<int> caretColumns(const Painter& painter, int row) {
  std::vector<int> columns;
  for (int x = 0; x < painter.pixelWidth(); ++x) {
    const Pixel pixel = painter.pixel(x, row);
    if (pixel.blue > 200 && pixel.red < 40 && pixel.green > 90 && pixel.green < 150)
      columns.push_back(x);
  }
  return columns;
}

class TextFieldCaret : public ::testing::TestWithParam<CaretCase> {};

TEST_P(TextFieldCaret, IsPaintedWhereTypingGoes) {
  const auto& param = GetParam();
  testing::TestTree tree(TextField(param.placeholder, Binding<std::string>::constant(param.text))
                             .font(Font::system(20))
                             .disabled(param.disabled)
                             .frame(200, 40)
                             .background(Color::white),
                         {200, 40});
  Node* field = testing::findFirst(tree.root(), "TextField");
  ASSERT_NE(field, nullptr);
  if (param.focused) {
    // A disabled field refuses focus; the painter is asked anyway.
    if (!TreeInput::focus(*tree.tree, field)) tree.tree->setKeyboardFocus(field);
    if (param.caret) field->retained<TextFieldImpl::Editing>().caret = *param.caret;
  }
  Painter painter(200, 40, 1);
  paintTree(tree.root(), painter);
  EXPECT_EQ(caretColumns(painter, 20), param.caretColumns);
}

INSTANTIATE_TEST_SUITE_P(
    Carets, TextFieldCaret,
    ::testing::Values(
        CaretCase{"NoneWithoutFocus", "Ada", false, false, std::nullopt, {}},
        CaretCase{"AfterTheText", "Ada", true, false, std::nullopt, {29, 30}},
        CaretCase{"WhereEditingLeftIt", "Ada", true, false, 1, {9, 10}},
        CaretCase{"BeforeThePlaceholder", "", true, false, std::nullopt, {0, 1}},
        CaretCase{"InAnEmptyFieldWithoutPlaceholder", "", true, false, std::nullopt, {0, 1}, ""},
        CaretCase{"NoneInADisabledField", "Ada", true, true, std::nullopt, {}}),
    kit::testing::RowName());

// The selection of the field with keyboard focus lies behind the selected
// characters in the selection colour, whichever way it was made; a field
// without focus shows none. Probed above the glyphs of "xxxx" (10 points a
// character), over white.
TEST(TreePainter, TheSelectionLiesBehindTheSelectedCharactersOfTheFocusedField) {
  struct Row {
    bool focused;
    std::size_t caret;
    std::size_t anchor;
    std::vector<int> selectionColumns;
  };
  std::vector<int> secondAndThird;
  for (int x = 10; x < 30; ++x) secondAndThird.push_back(x);
  for (const Row& row :
       {Row{true, 3, 1, secondAndThird}, Row{true, 1, 3, secondAndThird}, Row{false, 3, 1, {}}}) {
    testing::TestTree tree(TextField("Name", Binding<std::string>::constant("xxxx"))
                               .font(Font::system(20))
                               .frame(200, 40)
                               .background(Color::white),
                           {200, 40});
    Node* field = testing::findFirst(tree.root(), "TextField");
    ASSERT_NE(field, nullptr);
    if (row.focused) {
      ASSERT_TRUE(TreeInput::focus(*tree.tree, field));
    }
    field->retained<TextFieldImpl::Editing>() = {row.caret, row.anchor, 0};
    Painter painter(200, 40, 1);
    paintTree(tree.root(), painter);
    const Color expected = selectionColor(ColorScheme::light);
    std::vector<int> columns;
    for (int x = 0; x < 200; ++x) {
      const Pixel pixel = painter.pixel(x, 12);
      // The selection colour over white.
      const auto over = [&](double channel) {
        return static_cast<int>(std::lround(255 * (1 - expected.alpha + expected.alpha * channel)));
      };
      if (std::abs(pixel.red - over(expected.red)) <= 2 &&
          std::abs(pixel.green - over(expected.green)) <= 2 &&
          std::abs(pixel.blue - over(expected.blue)) <= 2)
        columns.push_back(x);
    }
    // The caret stands on the selection's edge where it is: its columns
    // show the accent instead.
    const int caretColumn = static_cast<int>(row.caret) * 10;
    std::erase_if(columns, [&](int x) { return x == caretColumn - 1 || x == caretColumn; });
    auto expectedColumns = row.selectionColumns;
    std::erase_if(expectedColumns, [&](int x) { return x == caretColumn - 1 || x == caretColumn; });
    EXPECT_EQ(columns, expectedColumns) << "caret " << row.caret << ", anchor " << row.anchor;
  }
}

// A 100-point field at 20 points beside a red square.
struct LongLineField {
  View body() const {
    auto text = useState(std::string());
    return HStack({.spacing = 0}, {TextField("Name", text.binding())
                                       .font(Font::system(20))
                                       .frame(100, 40)
                                       .background(Color::white),
                                   Rectangle().fill(Color{1, 0, 0, 1}).frame(40, 40)});
  }
};

// A line longer than its field scrolls so that the caret stays inside, and
// shows only within the field: a 100-point field at 20 points (10 points a
// character, ten characters to a field) beside a red square that nothing
// may paint over, through typing and every move of the caret.
TEST(TreePainter, ALongLineScrollsToKeepTheCaretInsideItsField) {
  struct Step {
    std::string name;
    TextInputKind kind;
    int times;
    // The caret's columns, in the 100-point field.
    std::vector<int> caretColumns;
  };
  testing::TestTree tree(LongLineField{}, {140, 40});
  Inspector inspector(tree.tree);
  Node* field = inspector.findFirst("TextField");
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(inspector.typeText(*field, std::string(30, 'x')));
  // The whole caret (2 points) at the trailing edge; at the leading edge
  // it keeps inside the field too.
  for (const Step& step : {Step{"Typed", TextInputKind::insert, 0, {98, 99}},
                           Step{"Home", TextInputKind::moveToStart, 1, {0, 1}},
                           Step{"RightWithinTheField", TextInputKind::moveForward, 3, {29, 30}},
                           Step{"RightPastTheField", TextInputKind::moveForward, 12, {98, 99}},
                           Step{"LeftWithinTheField", TextInputKind::moveBackward, 4, {58, 59}},
                           Step{"End", TextInputKind::moveToEnd, 1, {98, 99}},
                           Step{"LeftPastTheField", TextInputKind::moveBackward, 12, {0, 1}}}) {
    for (int i = 0; i < step.times; ++i)
      ASSERT_TRUE(inspector.send(TextInputEvent{step.kind, "", false}));
    Painter painter(140, 40, 1);
    paintTree(tree.root(), painter);
    EXPECT_EQ(caretColumns(painter, 20), step.caretColumns) << step.name;
    int notRed = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 100; x < 140; ++x) notRed += painter.pixel(x, y) != Pixel{255, 0, 0, 255};
    }
    EXPECT_EQ(notRed, 0) << step.name << ": the line shows beside its field";
  }
  EXPECT_EQ(static_cast<const TextFieldImpl&>(field->impl()).text().get(), std::string(30, 'x'));
}

}  // namespace
}  // namespace platform::ui
