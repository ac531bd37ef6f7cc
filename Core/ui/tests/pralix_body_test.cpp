// The body block: which of text, linked text, list and media it shows for
// each input, the space above it, the plain text's style, the text-only
// alignment, the media's height bound and its silence to a screen reader.

#include "Core/ui/components/pralix_body.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Core/ui/tests/screen_test_support.h"
#include "Core/ui/theme/text_styles.h"
#include "Core/ui/theme/theme_environment.h"
#include "design-tokens/tokens_theme.h"
#include "platform/ui/attributed_text.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/inspector.h"
#include "platform/ui/stacks.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"
#include "public-api/theme.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

namespace ui = platform::ui;
using ui::testing::TestTree;

ListState twoSteps() {
  return ListState("Steps", ListState::Unordered{{"Hold still", "Look ahead"}});
}

// The two-to-one shape of the picture is what the media test's height rests on: 342 points of
// width give 171 of height. The label is repeated in the reading-order check further down, so the
// two strings have to change together.
MediaContainer::MediaType bodyPicture() {
  return MediaContainer::MediaType::bodyImage(bandedTestPicture(200, 100),
                                              "Your document, front side");
}

// The body at the top of a phone's screen.
struct BodyTree {
  // The stack has no spacing and the spacer takes the height that is left, so the body starts at
  // the top edge and a row's y reads directly as its distance from the top of the screen.
  explicit BodyTree(ui::View body)
      : tree(ui::VStack({.spacing = 0}, {std::move(body), ui::Spacer()})), inspector(tree.tree) {}

  // This one dereferences the search result, so the body node has to exist. The four lookups below
  // return null for a row that is not shown, and the tests read that null as the answer.
  ui::Node& body() const { return *inspector.findFirst("PralixBody"); }
  ui::Node* plain() const { return inspector.findFirst("PralixText"); }
  ui::Node* linked() const { return inspector.findFirst("LinkedBodyText"); }
  ui::Node* list() const { return inspector.findFirst("List"); }
  ui::Node* media() const { return inspector.findFirst("MediaContainer"); }

  // The text as shown, whichever way it is drawn.
  std::string shownText() const {
    // A plain text sits in one Text node. Otherwise the linked row is dereferenced, so a caller
    // must already know that one of the two rows is present.
    if (plain()) return ui::textContent(*ui::testing::findFirst(*plain(), "Text"));
    std::string joined;
    // Linked text is held as runs, and joining them in order gives the sentence as the user reads
    // it, without the markup.
    for (const auto& run :
         ui::attributedText(*ui::testing::findFirst(*linked(), "AttributedText"))->runs())
      joined += run.text;
    return joined;
  }
  bool showsALink() const {
    // A plain row cannot hold a link, so its absence from the linked row is already the answer. In
    // a linked row one run with a link is enough.
    if (!linked()) return false;
    for (const auto& run :
         ui::attributedText(*ui::testing::findFirst(*linked(), "AttributedText"))->runs())
      if (run.link) return true;
    return false;
  }

  // The tree is declared before the inspector because members are initialised in this order and
  // the inspector is built from the tree.
  TestTree tree;
  ui::Inspector inspector;
};

enum class TextRow { none, plain, linked };

// One input and what it should show. The expected text and link are read only when a text row is
// expected; for a row of none they are placeholders.
struct BodyCase {
  std::string name;
  std::optional<std::string> text;
  bool withList;
  TextRow row;
  std::string shown;
  bool link;
  // Where the first row starts: the space above the block.
  double top;
};

class PralixBodyTable : public ::testing::TestWithParam<BodyCase> {};

TEST_P(PralixBodyTable, ShowsTheRowsItsInputAsksFor) {
  const auto& c = GetParam();
  // Media, height bound and alignment stay fixed, so only the text and the list decide the
  // outcome.
  BodyTree body(PralixBody(c.text, c.withList ? std::optional(twoSteps()) : std::nullopt,
                           std::nullopt, std::nullopt, PralixTextAlignment::leading));

  // Both text rows are checked in every case, so a body that drew its text both ways would fail as
  // surely as one that drew none.
  EXPECT_EQ(body.plain() != nullptr, c.row == TextRow::plain);
  EXPECT_EQ(body.linked() != nullptr, c.row == TextRow::linked);
  EXPECT_EQ(body.list() != nullptr, c.withList);
  EXPECT_EQ(body.media(), nullptr);
  if (c.row != TextRow::none) {
    EXPECT_EQ(body.shownText(), c.shown);
    EXPECT_EQ(body.showsALink(), c.link);
  }

  // The text stands above the list, so the list counts as the first row only when no text row is
  // expected. With neither, this is null and the block's own height is measured instead.
  ui::Node* first = c.row == TextRow::plain    ? body.plain()
                    : c.row == TextRow::linked ? body.linked()
                                               : body.list();
  if (first) {
    EXPECT_DOUBLE_EQ(first->frame().y, c.top);
  } else {
    EXPECT_DOUBLE_EQ(body.body().frame().height, c.top) << "an empty stack under its padding";
  }
}

// A complete element with an https address. The markup disappears when it is shown, leaving "Read
// the terms." with one linked word.
const std::string kLinked = "Read the <link href=\"https://example.com/terms\">terms</link>.";
// Longer than a body text may be and still have its links made.
const std::string kTooLong =
    kLinked + std::string(LinkMarkupParser::maximumLength + 1 - kLinked.size(), 'w');

// The space above depends on whether a text was given, not on whether one is drawn: no text keeps
// 16 points, while an empty text gives 0 although it draws no row. The last case differs from the
// accepted link only in its http scheme: the element is still taken out of the sentence, but no
// run carries a link.
INSTANTIATE_TEST_SUITE_P(
    PralixBody, PralixBodyTable,
    ::testing::Values(
        BodyCase{"NothingGivenKeepsSixteenPointsAbove", std::nullopt, false, TextRow::none, "",
                 false, 16},
        BodyCase{"AnEmptyTextShowsTheListWithNothingAbove", "", true, TextRow::none, "", false, 0},
        BodyCase{"NoTextShowsTheListSixteenPointsDown", std::nullopt, true, TextRow::none, "",
                 false, 16},
        BodyCase{"APlainTextIsShownAsItIs", "Hold your document flat.", false, TextRow::plain,
                 "Hold your document flat.", false, 0},
        BodyCase{"SpacesAreAText", "   ", true, TextRow::plain, "   ", false, 0},
        BodyCase{"AnAcceptedLinkIsLinkedText", kLinked, true, TextRow::linked, "Read the terms.",
                 true, 0},
        BodyCase{"HrefWithoutACompleteElementStaysPlainMarkupAndAll",
                 "Read the <link href=\"https://example.com/terms\">terms", false, TextRow::plain,
                 "Read the <link href=\"https://example.com/terms\">terms", false, 0},
        BodyCase{"AMatchedElementThatIsNoLinkIsLinkedTextWithoutALink",
                 "Read the <link href=\"http://example.com/terms\">terms</link>.", false,
                 TextRow::linked, "Read the terms.", false, 0}),
    kit::testing::RowName());

// The text is exactly one character over the limit and begins with the complete link used above,
// so its length alone can be what keeps it plain.
TEST(PralixBody, ATextOverTheLengthLimitStaysPlainMarkupAndAll) {
  BodyTree body(
      PralixBody(kTooLong, std::nullopt, std::nullopt, std::nullopt, PralixTextAlignment::leading));
  // This has to stop the test on failure, because reading the shown text without a plain row would
  // go on to dereference the linked one.
  ASSERT_NE(body.plain(), nullptr);
  EXPECT_EQ(body.linked(), nullptr);
  EXPECT_EQ(body.shownText(), kTooLong);
}

// A screen makes its body anew at every evaluation: the text's links are
// made the first time only.
TEST(PralixBody, BodiesMadeFromOneTextShareOneParse) {
  const auto make = [](const std::string& text) {
    return PralixBody(text, std::nullopt, std::nullopt, std::nullopt, PralixTextAlignment::leading);
  };
  // Both bodies are kept alive together, so equal addresses below cannot come from storage that
  // was freed and used again.
  const PralixBody first = make(kLinked);
  const PralixBody again = make(kLinked);
  ASSERT_TRUE(first.linkResult && again.linkResult);
  // Addresses are compared, not contents, since two separate parses of one text would also have
  // equal contents.
  EXPECT_EQ(&*first.linkResult, &*again.linkResult);
  // One added space makes a different text. It must get a result of its own, and the space must
  // survive in the characters.
  const PralixBody other = make(kLinked + " ");
  ASSERT_TRUE(other.linkResult);
  EXPECT_NE(&*other.linkResult, &*first.linkResult);
  EXPECT_EQ(other.linkResult->attributedString.characters(), "Read the terms. ");
}

TEST(PralixBody, DrawsAPlainTextInTheBodyFontAndBaseColourAsStaticText) {
  for (const auto mode : {portica::ThemeMode::light, portica::ThemeMode::dark}) {
    portica::Theme overridden;
    // Only the light palette is overridden. The expected colour is asked of the same theme in each
    // mode, so the test pins the token that is used and not a colour value.
    overridden.lightColors = std::map<portica::ColorTokens, std::string>{
        {portica::ColorTokens::contentColorBase, "#123456"}};
    const auto theme = tokenry::TokensTheme(overridden).withMode(mode);
    BodyTree body(ui::View(PralixBody("Hold still.", std::nullopt, std::nullopt, std::nullopt,
                                      PralixTextAlignment::leading))
                      .environment<TokensThemeKey>(theme)
                      .environment<FontFamilyKey>(std::string("DejaVu Sans")));
    auto& text = *body.inspector.findFirst("Text");
    // The family is set outside the body, so this holds only if the body reads it from the
    // environment when it makes its font.
    EXPECT_EQ(text.environment().get<ui::FontKey>(), pralixBody(std::string("DejaVu Sans")));
    EXPECT_EQ(text.environment().get<ui::ForegroundColorKey>(),
              theme.color(portica::ColorTokens::contentColorBase));
    const auto elements = body.inspector.readingOrder();
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements.front().label, "Hold still.");
    EXPECT_TRUE(elements.front().traits.contains(ui::AccessibilityTraits::isStaticText()));
  }
}

TEST(PralixBody, CentresTheTextAloneWhenAskedTo) {
  // Each alignment gets a tree of its own, which ends with the call, so the frames are returned by
  // value.
  const auto place = [](PralixTextAlignment alignment) {
    BodyTree body(PralixBody("Hi", twoSteps(), std::nullopt, std::nullopt, alignment));
    auto* text = ui::testing::findFirst(*body.plain(), "Text");
    auto* bullet = ui::testing::findFirst(*body.list(), "Text");
    return std::pair{text->frame(), bullet->frame()};
  };
  const auto [leadingText, leadingList] = place(PralixTextAlignment::leading);
  const auto [centredText, centredList] = place(PralixTextAlignment::center);
  EXPECT_DOUBLE_EQ(leadingText.x, 0);
  // 195 is the middle of the 390-point screen. The text must be as short as this one, because a
  // text filling the width would have the same middle under either alignment.
  EXPECT_DOUBLE_EQ(centredText.x + centredText.width / 2, 195);
  EXPECT_EQ(centredList, leadingList) << "the list keeps its own alignment";
}

TEST(PralixBody, PutsTextListAndMediaTwentyFourPointsApartAndSilencesTheMedia) {
  BodyTree body(PralixBody("Hold still.", twoSteps(), bodyPicture(), std::nullopt,
                           PralixTextAlignment::leading));
  ASSERT_TRUE(body.plain() && body.list() && body.media());
  const auto text = body.plain()->frame();
  const auto list = body.list()->frame();
  const auto media = body.media()->frame();
  // Each gap runs from the bottom edge of one row to the top edge of the next.
  EXPECT_DOUBLE_EQ(list.y, text.y + text.height + 24);
  EXPECT_DOUBLE_EQ(media.y, list.y + list.height + 24);
  EXPECT_DOUBLE_EQ(media.x, 24) << "the media inside the horizontal insets";
  // 24 points are taken off each side, which leaves 342.
  EXPECT_DOUBLE_EQ(media.width, 390 - 48);

  for (const auto& element : body.inspector.readingOrder())
    EXPECT_NE(element.label, "Your document, front side") << "the media is never read out";
}

TEST(PralixBody, BoundsTheMediaHeightOnlyWhenGivenABound) {
  // The unbounded picture comes out 171 points high, so a bound of 100 really does constrain it.
  for (const std::optional<double> bound : {std::optional<double>(), std::optional<double>(100)}) {
    BodyTree body(
        PralixBody(std::nullopt, std::nullopt, bodyPicture(), bound, PralixTextAlignment::leading));
    const auto media = body.media()->frame();
    if (bound) {
      EXPECT_LE(media.height, 100);
      // With no text given the block keeps its 16 points above, so the middle of the 100-point
      // area lies at 66. Checking the middle works for whatever height the picture takes within
      // the bound.
      EXPECT_DOUBLE_EQ(media.y + media.height / 2, 16 + 50) << "centred in its 100 points";
    } else {
      // A 200 x 100 picture fitted into 342 points of width.
      EXPECT_DOUBLE_EQ(media.height, 171);
    }
  }
}

}  // namespace
}  // namespace core
