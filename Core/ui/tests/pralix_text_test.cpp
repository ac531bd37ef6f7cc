// The plain text block, the header built on it and their alignment.

#include "Core/ui/components/pralix_text.h"

#include <gtest/gtest.h>

#include "Core/ui/components/pralix_header.h"
#include "Core/ui/theme/text_styles.h"
#include "Core/ui/theme/theme_environment.h"
#include "design-tokens/dark.h"
#include "design-tokens/light.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/inspector.h"
#include "platform/ui/stacks.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

namespace ui = platform::ui;
using ui::testing::TestTree;

ui::Node& onlyText(TestTree& tree) {
  auto texts = ui::testing::findAll(tree.root(), "Text");
  EXPECT_EQ(texts.size(), 1u);
  return *texts.front();
}

TEST(PralixText, ShowsItsTextCharacterForCharacter) {
  for (const std::string text : {"*bold* and _emphasis_", "common.button.continue", "%@ %d %%",
                                 "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xF0\x9F\x91\x8B"}) {
    TestTree tree(PralixText(text, PralixTextAlignment::leading), {300, 200});
    EXPECT_EQ(ui::textContent(onlyText(tree)), text);
  }
}

struct PlacementCase {
  const char* name;
  PralixTextAlignment alignment;
  double textX;
  ui::TextAlignment lines;
};

class PralixTextPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

// Inside a stack that centres its children, the block still takes the full
// width and places its text by its own alignment.
TEST_P(PralixTextPlacementTest, TakesTheFullWidthAndPlacesItsText) {
  TestTree tree(ui::VStack({.alignment = ui::HorizontalAlignment::center},
                           {PralixText("Hello", GetParam().alignment)})
                    .font(ui::Font::system(20)),
                {300, 200});
  auto& text = onlyText(tree);
  EXPECT_EQ(text.frame().width, 50) << "\"Hello\" at 20 points";
  EXPECT_EQ(text.frame().x, GetParam().textX);
  EXPECT_EQ(text.environment().get<ui::MultilineTextAlignmentKey>(), GetParam().lines);
  ASSERT_NE(text.parent(), nullptr);
  EXPECT_EQ(text.parent()->frame().width, 300);
}

INSTANTIATE_TEST_SUITE_P(Alignments, PralixTextPlacementTest,
                         ::testing::Values(PlacementCase{"Leading", PralixTextAlignment::leading, 0,
                                                         ui::TextAlignment::leading},
                                           PlacementCase{"Center", PralixTextAlignment::center, 125,
                                                         ui::TextAlignment::center}),
                         kit::testing::RowName());

TEST(PralixText, WrapsALongTextWithoutCuttingIt) {
  // 10 points a character at 20 points: a line of 100 holds one word.
  const std::string text = "aaaaaaaa bbbbbbbb cccccccc dd";
  TestTree tree(ui::View(PralixText(text, PralixTextAlignment::center)).font(ui::Font::system(20)),
                {100, 400});
  auto& node = onlyText(tree);
  EXPECT_EQ(ui::textContent(node), text);
  EXPECT_EQ(node.frame().height, 4 * 24);
}

TEST(PralixText, WithoutAFontTakesTheEnvironmentsDefault) {
  TestTree tree(PralixText("Hello", PralixTextAlignment::leading), {300, 200});
  auto& text = onlyText(tree);
  EXPECT_EQ(text.environment().get<ui::FontKey>(), ui::Font::body());
  EXPECT_EQ(text.environment().get<ui::ForegroundColorKey>(), std::nullopt);
}

struct HeaderCase {
  const char* name;
  std::optional<std::string> titleAccessibility;
  PralixTextAlignment alignment;
  std::string spoken;
};

class PralixHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(PralixHeaderTest, IsAHeadingWithItsSpokenText) {
  TestTree tree(PralixHeader("Scan your ID", GetParam().titleAccessibility, GetParam().alignment),
                {390, 844});
  ui::Inspector inspector(tree.tree);
  const auto element = inspector.element("title");
  ASSERT_TRUE(element);
  EXPECT_EQ(element->label, GetParam().spoken);
  EXPECT_TRUE(element->traits.contains(ui::AccessibilityTraits::isHeader()));

  const auto headings = inspector.elementsWithTraits(ui::AccessibilityTraits::isHeader());
  ASSERT_EQ(headings.size(), 1u);
  EXPECT_EQ(headings.front().identifier, "title");

  auto& text = onlyText(tree);
  EXPECT_EQ(ui::textContent(text), "Scan your ID");
  EXPECT_EQ(text.environment().get<ui::FontKey>(), pralixTitle(FontFamilyKey::defaultValue()));
  EXPECT_EQ(text.environment().get<ui::MultilineTextAlignmentKey>(),
            textAlignment(GetParam().alignment));
}

INSTANTIATE_TEST_SUITE_P(
    Headers, PralixHeaderTest,
    ::testing::Values(HeaderCase{"WithoutSpokenTextTheTitleIsSpoken", std::nullopt,
                                 PralixTextAlignment::leading, "Scan your ID"},
                      HeaderCase{"ASpokenTextReplacesTheTitle", "Scan your identity document",
                                 PralixTextAlignment::center, "Scan your identity document"},
                      HeaderCase{"AnEmptySpokenTextReplacesTheTitleToo", "",
                                 PralixTextAlignment::leading, ""}),
    kit::testing::RowName());

TEST(PralixHeader, TakesItsColourFromTheThemeAndItsFontFromTheFamily) {
  platform::ScopedUserInterfaceStyle light(platform::UserInterfaceStyle::light);
  TestTree tree(ui::VStack({
      ui::View(PralixHeader("Light", std::nullopt, PralixTextAlignment::leading))
          .environment<FontFamilyKey>(std::string("DejaVu Sans")),
      tokensColorScheme(PralixHeader("Dark", std::nullopt, PralixTextAlignment::leading),
                        portica::ThemeMode::dark),
  }));
  const auto texts = ui::testing::findAll(tree.root(), "Text");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->environment().get<ui::ForegroundColorKey>(),
            tokenry::Light::contentColorBase());
  EXPECT_EQ(texts[0]->environment().get<ui::FontKey>().family, "DejaVu Sans");
  EXPECT_EQ(texts[1]->environment().get<ui::ForegroundColorKey>(),
            tokenry::Dark::contentColorBase());
}

}  // namespace
}  // namespace core
