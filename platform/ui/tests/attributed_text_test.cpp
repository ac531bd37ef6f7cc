// Text with coloured, underlined and linked runs: laid out as one text,
// painted run by run, read as a text and its links, and opening a link
// where a tap lands on it.

#include "platform/ui/attributed_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/accessibility.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/inspector.h"
#include "platform/ui/stacks.h"
#include "platform/ui/tests/ui_test_support.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text/pango_text_measurer.h"
#include "platform/ui/tree_painter.h"
#include "tests/support/row_name.h"

namespace platform::ui {
namespace {

const Color kLinkBlue{0, 0, 1, 1};
// Each colour uses a single channel, so the painting test can tell the two runs apart by comparing
// red with blue.
const Color kPlainRed{1, 0, 0, 1};

// "Read terms now" at 20 points: each character 10 points wide, lines 24
// tall; "terms" (x 50 ... 100) links.
std::vector<TextRun> sentence() {
  // The spaces belong to the plain runs, so the link covers characters 5 to 9 and nothing else: 50
  // to 100 points at 10 points each.
  return {{"Read ", kPlainRed},
          {"terms", kLinkBlue, true, std::nullopt, "https://example.com/terms"},
          {" now", kPlainRed}};
}

// The action keeps a pointer to this recorder, so the recorder must stay in place and outlive the
// tree that uses it. In the tests it is declared before the tree for that reason.
struct Recorder {
  std::vector<std::string> opened;
  OpenURLAction action() {
    return OpenURLAction([this](const std::string& url) {
      opened.push_back(url);
      return OpenURLAction::Result::handled;
    });
  }
};

// The width of 140 is just that of the 14 characters, which keeps the sentence on one line. The
// recorder's action reaches the text through the environment, so a tapped link is noted here and
// not opened.
View linkedText(Recorder& recorder, TextAlignment alignment = TextAlignment::leading) {
  return VStack({AttributedText(sentence())
                     .font(Font::system(20))
                     .multilineTextAlignment(alignment)
                     .environment<OpenURLKey>(recorder.action())})
      .frame(140, std::nullopt);
}

TEST(AttributedText, IsLaidOutAsOneText) {
  Recorder recorder;
  testing::TestTree tree(linkedText(recorder));
  Node* text = testing::findFirst(tree.root(), "AttributedText");
  ASSERT_NE(text, nullptr);
  // The three runs end up in one node whose content is the joined text: 14 characters make the
  // width of 140, and the height is that of a single line.
  EXPECT_EQ(textContent(*text), "Read terms now");
  EXPECT_DOUBLE_EQ(text->frame().width, 140);
  EXPECT_DOUBLE_EQ(text->frame().height, 24);
}

TEST(AttributedText, IsReadAsTheWholeTextThenEachLink) {
  Recorder recorder;
  testing::TestTree tree(linkedText(recorder));
  const auto order = readingOrder(tree.root());
  // The link's words are read twice: once inside the whole sentence and once as an element of
  // their own, which carries the address as its value.
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0].label, "Read terms now");
  EXPECT_EQ(order[0].traits, AccessibilityTraits::isStaticText());
  EXPECT_EQ(order[1].label, "terms");
  EXPECT_EQ(order[1].value, "https://example.com/terms");
  EXPECT_EQ(order[1].traits, AccessibilityTraits::isLink());
}

// `point` is measured from the text's own top left corner. `opened` lists the addresses expected
// after one tap and is empty where the tap should open nothing.
struct TapCase {
  std::string name;
  TextAlignment alignment;
  double width;
  Point point;
  std::vector<std::string> opened;
};

class AttributedTextTapTest : public ::testing::TestWithParam<TapCase> {};

TEST_P(AttributedTextTapTest, OpensTheLinkUnderTheTapOnce) {
  Recorder recorder;
  const auto& row = GetParam();
  testing::TestTree tree(VStack({AttributedText(sentence())
                                     .font(Font::system(20))
                                     .multilineTextAlignment(row.alignment)
                                     .environment<OpenURLKey>(recorder.action())})
                             .frame(row.width, std::nullopt));
  Inspector inspector(tree.tree);
  Node* text = inspector.findFirst("AttributedText");
  ASSERT_NE(text, nullptr);
  // Moves the row's point from the text's coordinates into the tree's, which is what the inspector
  // taps in.
  const Point at{text->frame().x + row.point.x, text->frame().y + row.point.y};
  // Nothing else in this tree handles taps, so the tap counts as taken exactly when a link is
  // under it.
  EXPECT_EQ(inspector.tapAt(at), !row.opened.empty());
  // Comparing the whole list also catches a link that opens twice for one tap.
  EXPECT_EQ(recorder.opened, row.opened);
}

const std::vector<std::string> kTerms{"https://example.com/terms"};

// A tap at x picks character x / 10: 75 falls on character 7, inside the link, and 50 on its first
// one, 5, while 45 and 105 fall on the spaces around it. On the second line y is 24 + 12 = 36. The
// centred row taps at 20, left of where "now" begins; with leading alignment the same point would
// be on its last letter.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttributedTextTapTest,
    ::testing::Values(
        TapCase{"onTheLink", TextAlignment::leading, 140, {75, 12}, kTerms},
        TapCase{"onTheLinksFirstCharacter", TextAlignment::leading, 140, {50, 1}, kTerms},
        TapCase{"onPlainTextBefore", TextAlignment::leading, 140, {45, 12}, {}},
        TapCase{"onPlainTextAfter", TextAlignment::leading, 140, {105, 12}, {}},
        // Wrapped at 100 points: "Read terms" over "now".
        TapCase{"wrappedLinkOnFirstLine", TextAlignment::leading, 100, {95, 12}, kTerms},
        TapCase{"wrappedPlainSecondLine", TextAlignment::leading, 100, {15, 36}, {}},
        // Centred: "now" (30 wide) stands at 35 ... 65 under the 100-wide line.
        TapCase{"centredSecondLineMargin", TextAlignment::center, 100, {20, 36}, {}},
        TapCase{"centredFirstLineLink", TextAlignment::center, 100, {60, 12}, kTerms}),
    kit::testing::RowName());

TEST(AttributedText, PlainTextLeavesTheTapToAGestureAround) {
  // Without a link under it, a tap reaches a gesture around the text.
  Recorder recorder;
  int outerTaps = 0;
  testing::TestTree tree(VStack({AttributedText(sentence())
                                     .font(Font::system(20))
                                     .environment<OpenURLKey>(recorder.action())})
                             .frame(140, std::nullopt)
                             .onTapGesture([&] { ++outerTaps; }));
  Inspector inspector(tree.tree);
  const Rect frame = inspector.findFirst("AttributedText")->frame();
  // 15 points in is the second letter of "Read", which has no link, so the tap goes on to the
  // gesture around the text.
  inspector.tapAt({frame.x + 15, frame.y + 12});
  EXPECT_EQ(outerTaps, 1);
  EXPECT_TRUE(recorder.opened.empty());
  inspector.tapAt({frame.x + 75, frame.y + 12});
  // The count stays at 1: a tap on the link is used up by the text and does not also reach the
  // outer gesture.
  EXPECT_EQ(outerTaps, 1);
  EXPECT_EQ(recorder.opened, kTerms);
}

// The renderer paints each run in its colour and underlines the link.
TEST(AttributedText, PaintsRunsInTheirColoursAndUnderlinesLinks) {
  ViewTree::Options options;
  options.size = {300, 60};
  // Text is measured with Pango here, so the frame that the pixel checks rely on comes from real
  // font metrics.
  options.measurer = std::make_shared<PangoTextMeasurer>();
  options.clock = std::make_shared<VirtualClock>();
  auto tree = ViewTree::make(
      VStack({AttributedText({{"MMMM", kPlainRed},
                              {"MMMM", kLinkBlue, true, std::nullopt, "https://example.com"}})
                  .font(Font::custom("DejaVu Sans", 20, std::nullopt))})
          .frame(
              {.maxWidth = INFINITY, .maxHeight = INFINITY, .alignment = Alignment::topLeading()}),
      std::move(options));
  // At a scale of 1 a point is a pixel, so the frame's coordinates can index pixels directly.
  Painter painter(300, 60, 1);
  paintTree(*tree->root(), painter);
  const Rect frame = testing::findFirst(*tree->root(), "AttributedText")->frame();
  // Both runs are the same four letters in the same font, so the colour changes in the middle of
  // the frame.
  const double half = frame.width / 2;
  int red = 0, blue = 0, blueInRedHalf = 0, underlined = 0;
  for (int y = static_cast<int>(frame.y); y < static_cast<int>(frame.maxY()); ++y) {
    for (int x = static_cast<int>(frame.x); x < static_cast<int>(frame.maxX()); ++x) {
      const Pixel pixel = painter.pixel(x, y);
      // Counts only nearly pure, nearly opaque pixels; the blended edges of the letters match
      // neither colour.
      const bool isRed = pixel.red > 200 && pixel.blue < 60 && pixel.alpha > 200;
      const bool isBlue = pixel.blue > 200 && pixel.red < 60 && pixel.alpha > 200;
      red += isRed;
      blue += isBlue;
      // Leaves out two pixels before the middle, where the link's first letter or its underline
      // may begin.
      if (x < frame.x + half - 2) blueInRedHalf += isBlue;
    }
  }
  // Below the baseline of "M" only the underline paints: a blue row under
  // the link's half.
  for (int y = static_cast<int>(frame.y + 0.8 * frame.height); y < static_cast<int>(frame.maxY());
       ++y) {
    int row = 0;
    for (int x = static_cast<int>(frame.x + half + 2); x < static_cast<int>(frame.maxX() - 2); ++x)
      row += painter.pixel(x, y).blue > 200 && painter.pixel(x, y).alpha > 200;
    // A row counts only if more than 80% of the link's width is blue, which calls for a continuous
    // line and not parts of letters.
    if (row > half * 0.8) ++underlined;
  }
  EXPECT_GT(red, 50);
  EXPECT_GT(blue, 50);
  EXPECT_EQ(blueInRedHalf, 0);
  EXPECT_GE(underlined, 1);
}

TEST(AttributedText, PangoFindsTheCharacterUnderAPoint) {
  PangoTextMeasurer measurer;
  const TextStyle style = testing::dejaVuStyle(20);
  const std::string text = "ab é";
  const double width = measurer.measure(text, style, std::nullopt).width;
  // A point inside the text gives the index of the character there. "é" is the last of four
  // characters, so it is 3 although it takes two bytes in UTF-8.
  EXPECT_EQ(measurer.characterAt(text, style, width, {1, 10}), 0u);
  EXPECT_EQ(measurer.characterAt(text, style, width, {width - 1, 10}), 3u);
  // Past the end of the line, or below it, there is no character: the answer is empty and not the
  // nearest one. A tap in the margin therefore cannot reach a link.
  EXPECT_EQ(measurer.characterAt(text, style, width, {width + 20, 10}), std::nullopt);
  EXPECT_EQ(measurer.characterAt(text, style, width, {1, 100}), std::nullopt);
}

}  // namespace
}  // namespace platform::ui
