// The kit's text styles: their sizes and weights, and when they use the
// family they are given.

#include "Core/ui/theme/text_styles.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/text/font_registration.h"
#include "tests/support/row_name.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/test_fonts.h"

namespace core {
namespace {

namespace ui = platform::ui;
using platform::FontWeight;
using ui::FontTextStyle;

// Installed with the test machine's fonts (fonts-dejavu-core).
const char* const kInstalledFamily = "DejaVu Sans";

struct StyleCase {
  const char* name;
  std::function<ui::Font(const std::optional<std::string>&)> style;
  double size;
  FontWeight weight;
  FontTextStyle textStyle;
};

class TextStyleTest : public ::testing::TestWithParam<StyleCase> {};

TEST_P(TextStyleTest, WithoutAFamilyIsTheSystemFontAtAFixedSize) {
  EXPECT_EQ(GetParam().style(std::nullopt), ui::Font::system(GetParam().size, GetParam().weight));
}

TEST_P(TextStyleTest, WithAFamilyScalesWithItsTextStyle) {
  const auto font = GetParam().style(std::string(kInstalledFamily));
  EXPECT_EQ(font.family, kInstalledFamily);
  EXPECT_EQ(font.size, GetParam().size);
  EXPECT_EQ(font.weight, GetParam().weight);
  EXPECT_EQ(font.relativeTo, GetParam().textStyle);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, TextStyleTest,
    ::testing::Values(
        StyleCase{"Body", pralixBody, 16, FontWeight::regular, FontTextStyle::body},
        StyleCase{"BodyBold", pralixBodyBold, 16, FontWeight::bold, FontTextStyle::body},
        StyleCase{"Title", pralixTitle, 30, FontWeight::bold, FontTextStyle::title},
        StyleCase{"Subtitle", pralixSubtitle, 20, FontWeight::regular, FontTextStyle::title3},
        StyleCase{"BannerTitle", pralixBannerTitle, 14, FontWeight::bold,
                  FontTextStyle::subheadline},
        StyleCase{"BannerBody", pralixBannerBody, 14, FontWeight::regular,
                  FontTextStyle::subheadline},
        StyleCase{"FooterText", pralixFooterText, 10, FontWeight::bold, FontTextStyle::caption2},
        StyleCase{"PINCharacter", pralixPINCharacter, 24, FontWeight::regular,
                  FontTextStyle::title2}),
    kit::testing::RowName());

struct FamilyCase {
  const char* name;
  std::optional<std::string> family;
  std::optional<std::string> expected;
};

class CustomFontFamilyTest : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(CustomFontFamilyTest, UsesOnlyAFamilyThatExists) {
  EXPECT_EQ(customFontFamily(GetParam().family), GetParam().expected);
  const auto body = pralixBody(GetParam().family);
  EXPECT_EQ(body.family, GetParam().expected.value_or(""));
}

INSTANTIATE_TEST_SUITE_P(
    Families, CustomFontFamilyTest,
    ::testing::Values(FamilyCase{"None", std::nullopt, std::nullopt},
                      FamilyCase{"Empty", "", std::nullopt},
                      FamilyCase{"BlanksAndTabs", " \t  ", std::nullopt},
                      FamilyCase{"TheTokensFamily", "SF Pro", std::nullopt},
                      FamilyCase{"TheTokensFamilyInOtherLetters", "sf PRO", std::nullopt},
                      FamilyCase{"TheTokensFamilyBetweenBlanks", "\t SF Pro ", std::nullopt},
                      FamilyCase{"AnInstalledFamily", kInstalledFamily, kInstalledFamily},
                      // A substitute that fontconfig would pick does not count.
                      FamilyCase{"AnUnknownFamily", "Kit No Such Sans", std::nullopt},
                      FamilyCase{"APatternLikeName", "Sans:bold", std::nullopt},
                      FamilyCase{"AWildcard", "*", std::nullopt},
                      // Blanks are trimmed only for the checks: the name asked for is the
                      // one given, and no font carries it with the blanks.
                      FamilyCase{"AnInstalledFamilyWithBlanks", " DejaVu Sans", std::nullopt},
                      // Only blanks and tabs are trimmed, never line breaks.
                      FamilyCase{"ALineBreakIsNoBlank", "\n", std::nullopt}),
    kit::testing::RowName());

// A family only the kit's registration makes known: asked for before and
// after, the styles move from the system font to it, by family and by
// PostScript name, and the bold styles stay bold.
TEST(TextStyles, ARegisteredFamilyIsUsedFromItsRegistrationOn) {
  const std::string family = "Kit Text Style Sans";
  const std::string postScriptName = "KitTextStyleSans-Regular";
  kit::testing::TemporaryDirectory folder;
  const auto file = folder.path() / "kit-text-style-sans.ttf";
  kit::testing::writeFontFile(
      file, kit::testing::renamedFont(kit::testing::readFontFile(kit::testing::kDejaVuFontFile),
                                      family, postScriptName));
  EXPECT_EQ(pralixBody(family), ui::Font::system(16)) << "a substitute does not count";

  const auto result = ui::registerApplicationFont(file);
  ASSERT_TRUE(std::holds_alternative<ui::RegisteredFont>(result))
      << std::get<ui::FontRegistrationError>(result).message();

  for (const auto& name : {family, postScriptName}) {
    EXPECT_EQ(pralixBody(name), ui::Font::custom(name, 16, FontTextStyle::body)) << name;
    const auto bold = pralixTitle(name);
    EXPECT_EQ(bold.family, name);
    EXPECT_EQ(bold.weight, FontWeight::bold);
  }
  EXPECT_EQ(pralixBody("kit text style sans"), ui::Font::system(16)) << "names compare exactly";
}

}  // namespace
}  // namespace core
