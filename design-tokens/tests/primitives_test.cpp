/*
 * Fixes the values at the bottom of the design tokens: palette colours, size, radius and width
 * scales, font values and the semantic colours of light and dark mode. Palette and scales are
 * checked against literals first, and the semantic tests then lean on palette getters where a
 * colour is meant to be a palette shade. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "design-tokens/border_radius.h"
#include "design-tokens/border_width.h"
#include "design-tokens/colors.h"
#include "design-tokens/dark.h"
#include "design-tokens/font_tokens.h"
#include "design-tokens/light.h"
#include "design-tokens/size.h"
#include "design-tokens/tests/token_test_support.h"

namespace tokenry {
namespace {

using testing::rgba;

TEST(PaletteTest, SpotValues) {
  // The literals are red, green, blue and alpha from the highest byte down, so an opaque colour
  // ends in FF.
  EXPECT_EQ(Colors::colorGray1000(), rgba(0x0A0D11FF));
  EXPECT_EQ(Colors::colorWhite(), platform::Color::white);
  EXPECT_EQ(Colors::colorBlack(), platform::Color::black);
  EXPECT_EQ(Colors::colorGreen050(), rgba(0xF7FDF3FF));
  EXPECT_EQ(Colors::colorTeal1000(), rgba(0x000F17FF));
  EXPECT_EQ(Colors::colorBlue500(), rgba(0x4462E4FF));
  // The family keeps its spelling, all eleven steps.
  EXPECT_EQ(Colors::colorFushchia050(), rgba(0xFFF8FCFF));
  EXPECT_EQ(Colors::colorFushchia500(), rgba(0xBC2890FF));
  EXPECT_EQ(Colors::colorFushchia1000(), rgba(0x1C0113FF));
}

TEST(ScalesTest, SizeIsTheStepOverHundredTimesEight) {
  const std::pair<double, double (*)()> steps[] = {
      {0, Size::size0},       {25, Size::size25},    {50, Size::size50},   {75, Size::size75},
      {100, Size::size100},   {150, Size::size150},  {200, Size::size200}, {250, Size::size250},
      {300, Size::size300},   {400, Size::size400},  {500, Size::size500}, {600, Size::size600},
      {700, Size::size700},   {800, Size::size800},  {900, Size::size900}, {1000, Size::size1000},
      {1100, Size::size1100}, {1200, Size::size1200}};
  for (const auto& [step, size] : steps) {
    // The step is a double, so 25 / 100 * 8 gives 2, where integer division would give 0. The
    // steps are multiples of 25, so each quotient is a multiple of a quarter and exact in binary,
    // and the comparison needs no tolerance.
    EXPECT_EQ(size(), step / 100 * 8) << step;
  }
  // Two results written out as numbers, independent of the formula in the loop.
  EXPECT_EQ(Size::size1200(), 96);
  EXPECT_EQ(Size::size25(), 2);
}

TEST(ScalesTest, RadiiAndWidths) {
  // Steps 75, 100 and 300 follow the rule of the sizes, 75 / 100 * 8 being 6, while the full
  // radius of 1000 stands outside it.
  EXPECT_EQ(BorderRadius::borderRadius0(), 0);
  EXPECT_EQ(BorderRadius::borderRadius75(), 6);
  EXPECT_EQ(BorderRadius::borderRadius100(), 8);
  EXPECT_EQ(BorderRadius::borderRadius300(), 24);
  EXPECT_EQ(BorderRadius::borderRadiusFull(), 1000);
  EXPECT_EQ(BorderWidth::borderWidthNone(), 0);
  EXPECT_EQ(BorderWidth::borderWidthBase(), 1);
  EXPECT_EQ(BorderWidth::borderWidthThickest(), 4);
}

TEST(SemanticColorsTest, BothTablesHoldTheSameSeventyOneNames) {
  const auto& light = Light::allColors();
  const auto& dark = Dark::allColors();
  // Equal sizes plus each light name found in dark prove that both tables have the same names, so
  // no second loop from dark to light is needed. A new semantic colour goes into both tables and
  // raises both counts.
  EXPECT_EQ(light.size(), 71u);
  EXPECT_EQ(dark.size(), 71u);
  for (const auto& [name, colour] : light) {
    EXPECT_EQ(dark.count(name), 1u) << name;
  }
  EXPECT_EQ(light.count("backgroundColorSurfaceSecondaryDefault"), 0u);
  EXPECT_EQ(light.count("backgroundColorSurfaceSecondary"), 1u);
}

TEST(SemanticColorsTest, TableEntriesAreTheConstants) {
  EXPECT_EQ(Light::allColors().at("contentColorBase"), Light::contentColorBase());
  EXPECT_EQ(Light::contentColorBase(), Colors::colorGray1000());
  EXPECT_EQ(Dark::allColors().at("contentColorBase"), Dark::contentColorBase());
  EXPECT_EQ(Dark::contentColorBase(), Colors::colorWhite());
}

TEST(SemanticColorsTest, SpotValues) {
  EXPECT_EQ(Light::backgroundColorOverlay(), rgba(0x0A0D11CC));
  EXPECT_EQ(Dark::backgroundColorOverlay(), rgba(0x0A0D11CC));
  EXPECT_EQ(Light::backgroundColorOverlay().alpha, 204 / 255.0);
  // The state colours are tints laid over a background: black in light mode, white in dark, at
  // 10/255 for hover and 20/255 for active. The extra parentheses keep the commas inside the
  // braces from splitting the macro's arguments.
  EXPECT_EQ(Light::backgroundColorStateHover(), (platform::Color{0, 0, 0, 10 / 255.0}));
  EXPECT_EQ(Dark::backgroundColorStateHover(), (platform::Color{1, 1, 1, 10 / 255.0}));
  EXPECT_EQ(Light::backgroundColorStateActive(), (platform::Color{0, 0, 0, 20 / 255.0}));
  EXPECT_EQ(Dark::backgroundColorStateActive(), (platform::Color{1, 1, 1, 20 / 255.0}));
  EXPECT_EQ(Light::backgroundColorNeutralStrongDefault(), Colors::colorGray900());
  EXPECT_EQ(Dark::backgroundColorNeutralStrongDefault(), Colors::colorWhite());
  // These two pairs cross the modes: the strong neutral hover of one table is the primary surface
  // hover of the other, so changing either surface hover also means changing the opposite table.
  EXPECT_EQ(Light::backgroundColorNeutralStrongHover(), Dark::backgroundColorSurfacePrimaryHover());
  EXPECT_EQ(Dark::backgroundColorNeutralStrongHover(), Light::backgroundColorSurfacePrimaryHover());
  EXPECT_EQ(Light::contentColorLinkVisited(), Colors::colorPlum500());
  EXPECT_EQ(Dark::contentColorLinkHover(), rgba(0xCAD9FEFF));
  EXPECT_EQ(Dark::borderColorFocusNegative(), rgba(0xD62438FF));
}

TEST(SemanticColorsTest, BrandShadesAreTheSameInBothModes) {
  // The lookup uses at(), which throws for a name that is not in the table, so a renamed entry
  // fails the test too.
  for (const char* name :
       {"backgroundColorBrandDefault", "backgroundColorBrandHover", "backgroundColorBrandActive",
        "borderColorBrandDefault", "borderColorBrandHover", "borderColorBrandActive",
        "contentColorBrandDefault", "contentColorBrandHover", "contentColorBrandActive"}) {
    EXPECT_EQ(Light::allColors().at(name), Dark::allColors().at(name)) << name;
  }
}

TEST(FontTokensTest, SpotValues) {
  EXPECT_EQ(FontTokens::fontFamilySans(), "SF Pro");
  EXPECT_EQ(FontTokens::fontMonoXsFontFamily(), "SF Mono");
  EXPECT_EQ(FontTokens::fontHeading4xlFontFamily(), "SF Pro");
  EXPECT_EQ(FontTokens::fontAllCapsBaseTextCase(), "uppercase");
  EXPECT_EQ(FontTokens::fontLinkBaseTextCase(), "none");
  EXPECT_EQ(FontTokens::fontLinkSTextDecoration(), "underline");
  EXPECT_EQ(FontTokens::fontAllCapsLTextDecoration(), "none");
  // Both headings have a line height of 32 although their font sizes differ, 24 and 28, so neither
  // number can be worked out from the other.
  EXPECT_EQ(FontTokens::fontHeadingXlLineHeight(), 32);
  EXPECT_EQ(FontTokens::fontHeading2xlLineHeight(), 32);
  EXPECT_EQ(FontTokens::fontHeadingXlFontSize(), 24);
  EXPECT_EQ(FontTokens::fontHeading2xlFontSize(), 28);
  // The weight does not follow from the style's name: the button text is regular and the bold
  // style is semibold, while the small heading is bold.
  EXPECT_EQ(FontTokens::fontButtonBaseFontWeight(), platform::FontWeight::regular);
  EXPECT_EQ(FontTokens::fontBoldXsFontWeight(), platform::FontWeight::semibold);
  EXPECT_EQ(FontTokens::fontHeadingSFontWeight(), platform::FontWeight::bold);
  EXPECT_EQ(FontTokens::fontWeightMedium(), platform::FontWeight::medium);
  EXPECT_EQ(FontTokens::fontBodyBaseFontSize(), 16);
  EXPECT_EQ(FontTokens::fontSize200(), 16);
  EXPECT_EQ(FontTokens::fontBodyXsLineHeight(), 16);
  EXPECT_EQ(FontTokens::fontHeading4xlLineHeight(), 48);
  EXPECT_EQ(FontTokens::fontLinkXsLetterSpacing(), 0);
  EXPECT_EQ(FontTokens::paragraphSpacingNone(), 0);
  EXPECT_EQ(FontTokens::lineHeight450(), 36);
}

}  // namespace
}  // namespace tokenry
