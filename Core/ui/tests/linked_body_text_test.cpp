// The linked body text on the declarative layer: run colours by mode, the
// fonts, its size for each proposal, and a tap on a link reaching the
// environment's open-URL action once.

#include "Core/ui/components/linked_body_text.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Core/ui/components/link_markup_parser.h"
#include "Core/ui/theme/theme_environment.h"
#include "design-tokens/dark.h"
#include "design-tokens/light.h"
#include "design-tokens/tokens_theme.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/attributed_text.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/inspector.h"
#include "platform/ui/stacks.h"
#include "platform/ui/text/fixed_advance_measurer.h"
#include "platform/ui/view_tree.h"
#include "platform/ui/virtual_clock.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using platform::ui::Inspector;
using platform::ui::View;
using platform::ui::ViewTree;

// Puts LinkedBodyText into small view trees and reads back what reaches the text node inside:
// runs, font, alignment, frame, taps and reading order. Every test starts from the same sentence,
// which goes through the real markup parser, so the view gets its input in the form the parser
// makes it. Theme, font family and link action are handed in through the environment. Size, text
// measuring and clock are fixed when the tree is made, so that expected frames can be worked out
// by hand.
const std::string kTerms = "https://example.com/terms";

// "Read terms now" with "terms" linked.
platform::AttributedString sentence() {
  // The result is dereferenced unchecked: the text holds one complete https link, for which the
  // parser gives a result. It has three runs, "Read ", "terms" and " now".
  return LinkMarkupParser::parse("Read <link href=\"" + kTerms + "\">terms</link> now")
      ->attributedString;
}

std::shared_ptr<ViewTree> makeTree(View root, double width = 390) {
  ViewTree::Options options;
  options.size = {width, 844};
  // Gives characters a fixed width in place of real font metrics, so sizes don't depend on the
  // fonts of the machine.
  options.measurer = std::make_shared<platform::ui::FixedAdvanceMeasurer>();
  options.clock = std::make_shared<platform::ui::VirtualClock>();
  return ViewTree::make(std::move(root), std::move(options));
}

tokenry::TokensTheme theme(portica::ThemeMode mode, bool overridden) {
  portica::Theme theme;
  if (overridden) {
    // Overrides the base content colour alone. The link colour is left out, so a link that changed
    // with the override would show up against the rows' fixed colour.
    theme.lightColors = std::map<portica::ColorTokens, std::string>{
        {portica::ColorTokens::contentColorBase, "#112233"}};
    // The same map for both modes, so the override applies whichever one is chosen below.
    theme.darkColors = theme.lightColors;
  }
  return tokenry::TokensTheme(theme).withMode(mode);
}

// Returns a reference to runs held by the text in the tree, so the tree has to outlive its use.
const std::vector<platform::ui::TextRun>& runsOf(Inspector& inspector) {
  return platform::ui::attributedText(*inspector.findFirst("AttributedText"))->runs();
}

struct ColourCase {
  std::string name;
  portica::ThemeMode mode;
  bool overridden;
  // The link's expected colour, taken from the design tokens and not from the theme under test.
  // The plain colour has no field because the test asks the theme for it.
  platform::Color link;
};

class LinkedBodyTextColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(LinkedBodyTextColourTest, LinksTakeTheModesFixedColour) {
  const auto& row = GetParam();
  const auto tokens = theme(row.mode, row.overridden);
  auto tree = makeTree(View(LinkedBodyText(sentence(), PralixTextAlignment::leading))
                           .environment<TokensThemeKey>(tokens));
  Inspector inspector(tree);
  const auto& runs = runsOf(inspector);
  // Stops here if the division into runs is off, as the lines below index all three.
  ASSERT_EQ(runs.size(), 3u);
  // Read from the theme that was handed to the view, so in the rows with overrides this is #112233
  // and the plain runs must follow it.
  const platform::Color plain = tokens.color(portica::ColorTokens::contentColorBase);
  EXPECT_EQ(runs[0].color, plain);
  EXPECT_FALSE(runs[0].underline);
  EXPECT_EQ(runs[1].text, "terms");
  EXPECT_EQ(runs[1].color, row.link);
  EXPECT_TRUE(runs[1].underline);
  EXPECT_EQ(runs[1].underlineColor, row.link);
  EXPECT_EQ(runs[1].link, kTerms);
  EXPECT_EQ(runs[2].color, plain);
}

// The rows with overrides expect the same link colours as those without, which shows that the
// links depend on the mode alone.
INSTANTIATE_TEST_SUITE_P(
    Modes, LinkedBodyTextColourTest,
    ::testing::Values(ColourCase{"light", portica::ThemeMode::light, false,
                                 tokenry::Light::contentColorLinkDefault()},
                      ColourCase{"dark", portica::ThemeMode::dark, false,
                                 tokenry::Dark::contentColorLinkDefault()},
                      ColourCase{"darkWithOverrides", portica::ThemeMode::dark, true,
                                 tokenry::Dark::contentColorLinkDefault()},
                      ColourCase{"lightWithOverrides", portica::ThemeMode::light, true,
                                 tokenry::Light::contentColorLinkDefault()}),
    kit::testing::RowName());

struct FontCase {
  std::string name;
  std::optional<std::string> family;
  // Empty stands for the system font, expected both when no family is set and when the one set
  // isn't found.
  std::string expectedFamily;
};

class LinkedBodyTextFontTest : public ::testing::TestWithParam<FontCase> {};

TEST_P(LinkedBodyTextFontTest, UsesTheFamilyWhenItExistsElseTheSystemFont) {
  auto tree = makeTree(View(LinkedBodyText(sentence(), PralixTextAlignment::leading))
                           .environment<FontFamilyKey>(GetParam().family));
  Inspector inspector(tree);
  // The font is read from the text node's environment, where the body has put it for the text to
  // use.
  const auto font =
      inspector.findFirst("AttributedText")->environment().get<platform::ui::FontKey>();
  EXPECT_EQ(font.family, GetParam().expectedFamily);
  EXPECT_EQ(font.size, 16);
  EXPECT_EQ(font.weight, platform::FontWeight::regular);
  // Both follow the user's text size.
  EXPECT_EQ(font.relativeTo, platform::ui::FontTextStyle::body);
}

// The last row needs DejaVu Sans to be present where the tests run; without it the fallback would
// apply and the row would fail.
INSTANTIATE_TEST_SUITE_P(Families, LinkedBodyTextFontTest,
                         ::testing::Values(FontCase{"none", std::nullopt, ""},
                                           FontCase{"unknown", "No Such Family Anywhere", ""},
                                           FontCase{"installed", "DejaVu Sans", "DejaVu Sans"}),
                         kit::testing::RowName());

// Sizes as a text view sizes itself: a width offered is taken whole, with a
// height of whole points; no width, or none to speak of, is the text's own.
TEST(LinkedBodyText, SizesLikeANonScrollingTextView) {
  // The text view's frame, or (asked without a width, which only the
  // measuring pass does) the size the body took from its answer.
  const auto frameOf = [](View view, bool measured = false) {
    auto tree = makeTree(platform::ui::VStack({std::move(view)}));
    Inspector inspector(tree);
    const auto* node = inspector.findFirst("LinkedTextView");
    return measured ? node->parent()->frame() : node->frame();
  };
  // Makes a new view for each measurement, since frameOf moves the one it gets into its tree.
  const auto body = [] { return View(LinkedBodyText(sentence(), PralixTextAlignment::leading)); };
  // "Read terms now" at 16 points: 14 characters of 8, lines of 19.2.
  const auto at300 = frameOf(body().frame(300, std::nullopt));
  EXPECT_EQ(at300.width, 300);
  // One line of 19.2, rounded up to whole points.
  EXPECT_EQ(at300.height, 20);
  const auto wrapped = frameOf(body().frame(60, std::nullopt));
  EXPECT_EQ(wrapped.width, 60);
  // A width of 60 holds seven characters of 8. "Read terms" needs 80 and "terms now" 72, so each
  // word gets its own line, and 57.6 becomes 58.
  EXPECT_EQ(wrapped.height, std::ceil(3 * 19.2));
  const auto atZero = frameOf(body().frame(0, std::nullopt));
  // The text's own answer to no width: nothing across, one line's height.
  EXPECT_EQ(atZero.width, 0);
  // Not rounded up, unlike the heights for a real width above.
  EXPECT_DOUBLE_EQ(atZero.height, 19.2);
  const auto unproposed = frameOf(body().fixedSize(), true);
  // All 14 characters on one line, 112 points across, as no width was offered to wrap at.
  EXPECT_EQ(unproposed.width, 14 * 8);
  EXPECT_DOUBLE_EQ(unproposed.height, 19.2);
}

TEST(LinkedBodyText, CentredLinesAndPlacement) {
  auto tree = makeTree(
      platform::ui::VStack({View(LinkedBodyText(sentence(), PralixTextAlignment::center))}), 390);
  Inspector inspector(tree);
  const auto* text = inspector.findFirst("AttributedText");
  // The alignment is checked where the text node picks it up, in its environment, and not by the
  // position of the lines.
  EXPECT_EQ(text->environment().get<platform::ui::MultilineTextAlignmentKey>(),
            platform::ui::TextAlignment::center);
}

TEST(LinkedBodyText, ATapOnTheLinkCallsTheActionOnce) {
  // Declared before the tree, because the recorder holds a reference to it and the tree holds the
  // recorder.
  std::vector<std::string> opened;
  const platform::ui::OpenURLAction recorder([&](const std::string& url) {
    opened.push_back(url);
    return platform::ui::OpenURLAction::Result::handled;
  });
  auto tree = makeTree(
      platform::ui::VStack({View(LinkedBodyText(sentence(), PralixTextAlignment::leading))})
          .environment<platform::ui::OpenURLKey>(recorder));
  Inspector inspector(tree);
  // Taps are given in the tree's coordinates, so they are offset from the text's own corner. Four
  // points in is the middle of the "R", and eight points down is within the first line.
  const auto frame = inspector.findFirst("AttributedText")->frame();
  // Plain text: nothing.
  EXPECT_FALSE(inspector.tapAt({frame.x + 4, frame.y + 8}));
  EXPECT_TRUE(opened.empty());
  // "terms" spans 40 ... 80.
  EXPECT_TRUE(inspector.tapAt({frame.x + 60, frame.y + 8}));
  // Comparing the whole list checks the address and the number of calls together: a second call
  // would make it longer.
  EXPECT_EQ(opened, std::vector<std::string>{kTerms});
}

TEST(LinkedBodyText, IsReadAsTheTextThenItsLink) {
  auto tree = makeTree(View(LinkedBodyText(sentence(), PralixTextAlignment::leading)));
  Inspector inspector(tree);
  const auto order = inspector.readingOrder();
  // Guards the two lookups below. The sentence is read in full, link included, and the link then
  // comes again as an element of its own that can be activated.
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0].label, "Read terms now");
  EXPECT_EQ(order[1].label, "terms");
  EXPECT_TRUE(order[1].traits.contains(platform::ui::AccessibilityTraits::isLink()));
}

}  // namespace
}  // namespace core
