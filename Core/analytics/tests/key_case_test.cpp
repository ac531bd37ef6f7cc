// Key-case conversion and safe element access.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Core/analytics/collection_access.h"
#include "Core/analytics/key_case.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

// One row for either direction of the conversion; which way it runs depends on the fixture that
// uses it.
struct KeyCase {
  std::string name;
  std::string text;
  std::string expected;
};

class CamelCasedTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(CamelCasedTest, Converts) {
  EXPECT_EQ(camelCased(GetParam().text), GetParam().expected);
}

// The underscore rows fix the edge cases. One leading underscore stays and the next letter keeps
// its case, but after two of them the letter is capitalised: "__a_b" gives "__AB". A lone
// underscore comes out doubled. Capitalising goes beyond ASCII and may lengthen the text, as "ß"
// becomes "SS".
INSTANTIATE_TEST_SUITE_P(
    Keys, CamelCasedTest,
    ::testing::Values(
        KeyCase{"twoWords", "document_type", "documentType"},
        KeyCase{"threeWords", "issuing_country_code", "issuingCountryCode"},
        KeyCase{"leadingUnderscoreKept", "_private_key", "_privateKey"},
        KeyCase{"doubledUnderscore", "a__b", "a_B"}, KeyCase{"trailingUnderscore", "a_b_", "aB_"},
        KeyCase{"loneUnderscore", "_", "__"}, KeyCase{"twoLeadingUnderscores", "__a_b", "__AB"},
        KeyCase{"alreadyCamel", "alreadyCamel", "alreadyCamel"},
        KeyCase{"otherLettersUnchanged", "DOC_TYPE", "DOCTYPE"}, KeyCase{"empty", "", ""},
        KeyCase{"singleLetter", "x", "x"}, KeyCase{"nonAsciiFirstLetter", "prix_été", "prixÉté"},
        KeyCase{"sharpSBecomesTwoLetters", "a_ßb", "aSSb"},
        KeyCase{"digitFirst", "page_2nd", "page2nd"}),
    kit::testing::RowName());

class SnakeCasedTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SnakeCasedTest, Converts) {
  EXPECT_EQ(snakeCased(GetParam().text), GetParam().expected);
}

// A capital gets an underscore when it follows a lower-case letter or a digit, so "Country2Code"
// gives "country2_code". Capitals at the start are only lowered: "URLValue" has no break at all.
INSTANTIATE_TEST_SUITE_P(
    Keys, SnakeCasedTest,
    ::testing::Values(KeyCase{"twoWords", "documentType", "document_type"},
                      KeyCase{"digitBeforeCapital", "issuingCountry2Code", "issuing_country2_code"},
                      KeyCase{"leadingCapitalsJustLowered", "URLValue", "urlvalue"},
                      KeyCase{"afterEmoji", "😀fooBar", "😀foo_bar"},
                      KeyCase{"afterCombiningMark", "e\u0301tatCivil", "e\u0301tat_civil"},
                      KeyCase{"alreadySnake", "already_snake", "already_snake"},
                      KeyCase{"empty", "", ""},
                      KeyCase{"nonAsciiLowered", "ÉtatCivil", "état_civil"}),
    kit::testing::RowName());

// The run "BAR" gets a single underscore and is lowered, so the way back can restore only the B.
TEST(KeyCaseTest, SnakeThenCamelDoesNotAlwaysGiveBackTheText) {
  EXPECT_EQ(snakeCased("fooBAR"), "foo_bar");
  EXPECT_EQ(camelCased(snakeCased("fooBAR")), "fooBar");
}

TEST(CollectionAccessTest, SafeElementGivesNothingOutsideTheCollection) {
  const std::vector<std::string> names{"a", "b"};
  EXPECT_EQ(safeElement(names, 0), "a");
  EXPECT_EQ(safeElement(names, 1), "b");
  // Index 2 equals the size and is the first one outside. The next check needs a signed index, or
  // -1 would not stay negative.
  EXPECT_EQ(safeElement(names, 2), std::nullopt);
  EXPECT_EQ(safeElement(names, -1), std::nullopt);
  EXPECT_EQ(safeElement(std::vector<int>{}, 0), std::nullopt);
  EXPECT_EQ(safeElement(std::array{7, 8}, 1), 8);
}

TEST(CollectionAccessTest, DefaultIsMadeOnlyWhenTheIndexIsOutside) {
  const std::vector<int> values{1, 2};
  // Counts the calls of the factory: none for an index inside the collection, exactly one for an
  // index outside it.
  int made = 0;
  const auto makeDefault = [&] {
    ++made;
    return 9;
  };
  EXPECT_EQ(element(values, 1, makeDefault), 2);
  EXPECT_EQ(made, 0);
  EXPECT_EQ(element(values, 5, makeDefault), 9);
  EXPECT_EQ(made, 1);
}

}  // namespace
}  // namespace core
