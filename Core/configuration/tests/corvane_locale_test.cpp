// The locale value: normalisation of identifiers, equality and hashing, the
// language code and decoding.

#include "Core/configuration/corvane_locale.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "platform/coding/json_decoder.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

struct NormalisationRow {
  std::string name;
  std::string identifier;
  std::string expected;
};

class LocaleNormalisationTest : public ::testing::TestWithParam<NormalisationRow> {};

// Checks the static function and the constructor against the same expectation, so the two cannot
// drift apart.
TEST_P(LocaleNormalisationTest, GivesTheNormalForm) {
  const auto& row = GetParam();
  EXPECT_EQ(CorvaneLocale::normalisedIdentifier(row.identifier), row.expected);
  EXPECT_EQ(CorvaneLocale(row.identifier).identifier(), row.expected);
  // Normalising twice changes nothing.
  EXPECT_EQ(CorvaneLocale::normalisedIdentifier(row.expected), row.expected);
}

// With up to three segments the language becomes lower case, a region such as "us" upper case, and
// a four-letter script or a longer variant gets a capital first letter. With four segments only
// the dashes change, so EN-GB-X-ABC keeps its capitals. Empty segments inside are dropped, but an
// underscore at the start stays.
INSTANTIATE_TEST_SUITE_P(
    Identifiers, LocaleNormalisationTest,
    ::testing::Values(NormalisationRow{"LanguageAndRegion", "en-us", "en_US"},
                      NormalisationRow{"LanguageAlone", "EN", "en"},
                      NormalisationRow{"LanguageScriptRegion", "zh-hant-tw", "zh_Hant_TW"},
                      NormalisationRow{"LanguageAndScript", "sr_latn", "sr_Latn"},
                      NormalisationRow{"NumericRegion", "es-419", "es_419"},
                      NormalisationRow{"Variant", "en_us_posix", "en_US_Posix"},
                      NormalisationRow{"NumericVariant", "de_DE_1996", "de_DE_1996"},
                      NormalisationRow{"FourSegmentsKeepTheirCase", "a_b_c_d", "a_b_c_d"},
                      NormalisationRow{"FourSegmentsOnlyLoseDashes", "EN-GB-X-ABC", "EN_GB_X_ABC"},
                      NormalisationRow{"Empty", "", ""},
                      NormalisationRow{"OnlySeparators", "-_-", "___"},
                      NormalisationRow{"LeadingUnderscoreStays", "_EN", "_en"},
                      NormalisationRow{"EmptySegmentsDropped", "en__us", "en_US"},
                      NormalisationRow{"FourDigitsAreNoScript", "en-1234", "en_1234"},
                      NormalisationRow{"NonLatinScriptLetters", "xx-ЖЖЖЖ", "xx_Жжжж"},
                      NormalisationRow{"PathLikeTextIsOneSegment", "../X", "../x"}),
    kit::testing::RowName());

TEST(CorvaneLocaleTest, SpellingsOfOneLocaleAreEqualAndHashAlike) {
  const CorvaneLocale a("en-gb"), b("en_GB"), c("EN_gb");
  EXPECT_EQ(a, b);
  EXPECT_EQ(b, c);
  // Equal values must hash alike, or an unordered set would keep both.
  EXPECT_EQ(a.hashValue(), c.hashValue());
  EXPECT_NE(CorvaneLocale("en_GB"), CorvaneLocale("en"));
  // Three spellings collapse into one element.
  EXPECT_EQ((std::unordered_set<CorvaneLocale>{a, b, c}).size(), 1u);
}

TEST(CorvaneLocaleTest, ADecodedLocaleKeepsItsSpellingButEqualsAndHashesAsItsNormalForm) {
  // The encoded form is an object with the member "locale", not a bare string.
  const auto decoded = platform::JSONDecoder().decode<CorvaneLocale>(R"({"locale": "en-gb"})");
  EXPECT_EQ(decoded.identifier(), "en_GB");
  EXPECT_EQ(decoded, CorvaneLocale("en_GB"));
  // A hash of the spelling as decoded would put it apart from its equal.
  EXPECT_EQ(decoded.hashValue(), CorvaneLocale("en_GB").hashValue());
  std::unordered_set<CorvaneLocale> locales{CorvaneLocale("en_GB")};
  // The lookup goes by hash first and by equality second, so it works only if both use the normal
  // form.
  EXPECT_TRUE(locales.contains(decoded));
}

TEST(CorvaneLocaleTest, DecodingNeedsTheLocaleMember) {
  // A member with another name does not stand in for the missing one; decoding throws instead of
  // giving an empty locale.
  EXPECT_THROW(platform::JSONDecoder().decode<CorvaneLocale>(R"({"identifier": "en"})"),
               platform::DecodingError);
}

// An expected value of nullopt means that the identifier has no usable language.
struct LanguageCodeRow {
  std::string name;
  std::string identifier;
  std::optional<std::string> expected;
};

class LanguageCodeTest : public ::testing::TestWithParam<LanguageCodeRow> {};

TEST_P(LanguageCodeTest, IsTheFirstSegmentWhenItIsAllLetters) {
  // The code is taken from the normalised locale, so it comes out in lower case.
  EXPECT_EQ(CorvaneLocale(GetParam().identifier).languageCode(), GetParam().expected);
}

// The length of the segment does not matter, as "haw" shows. For "_EN" the empty part before the
// underscore is passed over and "en" is found. Digits as in "419" or dots as in "../x" give no
// language at all.
INSTANTIATE_TEST_SUITE_P(Identifiers, LanguageCodeTest,
                         ::testing::Values(LanguageCodeRow{"WithRegion", "fr-CA", "fr"},
                                           LanguageCodeRow{"Alone", "fr", "fr"},
                                           LanguageCodeRow{"WithScriptAndRegion", "zh-Hant-TW",
                                                           "zh"},
                                           LanguageCodeRow{"ThreeLetters", "haw_US", "haw"},
                                           LanguageCodeRow{"LeadingUnderscore", "_EN", "en"},
                                           LanguageCodeRow{"Digits", "419", std::nullopt},
                                           LanguageCodeRow{"Punctuation", "../x", std::nullopt},
                                           LanguageCodeRow{"Empty", "", std::nullopt}),
                         kit::testing::RowName());

}  // namespace
}  // namespace core
