/*
 * Checks ProcessInfo against variables that each test sets itself through ScopedEnvironment, where
 * nullopt stands for a variable that is not set. The language and locale tests are tables: a row
 * gives the values of the locale variables and the expected answer, and one test body applies the
 * row and compares.
 */
#include "platform/environment/process_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/environment/tests/scoped_environment.h"
#include "tests/support/row_name.h"

namespace platform {
namespace {

TEST(ProcessInfoTest, ReadsVariablesIncludingEmptyOnes) {
  testing::ScopedEnvironment environment;
  environment.set("KIT_TEST_VARIABLE", "value");
  environment.set("KIT_TEST_EMPTY", "");
  // Unlike the empty variable above, this one must look absent: nullopt from the single lookup and
  // no entry in the snapshot.
  environment.set("KIT_TEST_UNSET", std::nullopt);
  EXPECT_EQ(ProcessInfo::environmentValue("KIT_TEST_VARIABLE"), "value");
  EXPECT_EQ(ProcessInfo::environmentValue("KIT_TEST_EMPTY"), "");
  EXPECT_EQ(ProcessInfo::environmentValue("KIT_TEST_UNSET"), std::nullopt);
  const auto all = ProcessInfo::environment();
  ASSERT_TRUE(all.contains("KIT_TEST_VARIABLE"));
  EXPECT_EQ(all.at("KIT_TEST_VARIABLE"), "value");
  EXPECT_TRUE(all.contains("KIT_TEST_EMPTY"));
  EXPECT_FALSE(all.contains("KIT_TEST_UNSET"));
}

TEST(ProcessInfoTest, NamesTheRunningExecutable) {
  const auto path = ProcessInfo::executablePath();
  ASSERT_FALSE(path.empty());
  // Compares the name with the path instead of a fixed text, so the test binary may be called
  // anything.
  EXPECT_EQ(ProcessInfo::processName(), path.filename().string());
}

struct LanguageCase {
  std::string name;
  // In the order the rows fill them. An empty pair of braces in a row means that the variable is
  // not set, which differs from an empty string.
  std::optional<std::string> language, lcAll, lcMessages, lang;
  std::vector<std::string> expected;
};

class PreferredLanguagesTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(PreferredLanguagesTest, FollowsTheLocaleVariables) {
  const auto& c = GetParam();
  testing::ScopedEnvironment environment;
  // All four variables are set or cleared for every row, so the locale of the machine running the
  // tests cannot change the result.
  environment.set("LANGUAGE", c.language);
  environment.set("LC_ALL", c.lcAll);
  environment.set("LC_MESSAGES", c.lcMessages);
  environment.set("LANG", c.lang);
  EXPECT_EQ(ProcessInfo::preferredLanguages(), c.expected);
}

// The rows cover the order of the variables, the stripping of encoding and modifier, and
// duplicates. In "DuplicatesOnce" the same language comes three times, twice from LANGUAGE and
// once from LANG, and is listed once.
INSTANTIATE_TEST_SUITE_P(
    Variables, PreferredLanguagesTest,
    ::testing::Values(
        LanguageCase{"Nothing", {}, {}, {}, {}, {}},
        LanguageCase{"LangWithEncoding", {}, {}, {}, "fr_CA.UTF-8", {"fr_CA"}},
        LanguageCase{"ModifierDropped", {}, {}, {}, "de_DE@euro", {"de_DE"}},
        LanguageCase{"LcAllBeatsLang", {}, "es_ES.UTF-8", {}, "fr_FR.UTF-8", {"es_ES"}},
        LanguageCase{"LcMessagesBeatsLang", {}, {}, "it_IT", "fr_FR", {"it_IT"}},
        LanguageCase{
            "LanguageListFirst", "pt_BR:pt", {}, {}, "en_US.UTF-8", {"pt_BR", "pt", "en_US"}},
        LanguageCase{"DuplicatesOnce", "en_US:en_US", {}, {}, "en_US.UTF-8", {"en_US"}},
        // LANGUAGE does not count under the C locale.
        LanguageCase{"CLocaleNamesNone", "fr", {}, {}, "C.UTF-8", {}},
        LanguageCase{"PosixNamesNone", {}, "POSIX", {}, {}, {}}),
    kit::testing::RowName());

struct CurrentLocaleCase {
  std::string name;
  std::optional<std::string> lcAll, lcMessages, lang;
  // Never absent, unlike a language list, which may be empty: with no usable locale the answer is
  // "en_US".
  std::string expected;
};

class CurrentLocaleTest : public ::testing::TestWithParam<CurrentLocaleCase> {};

TEST_P(CurrentLocaleTest, FollowsTheLocaleVariables) {
  const auto& c = GetParam();
  testing::ScopedEnvironment environment;
  // LANGUAGE lists preferences; it names no locale.
  environment.set("LANGUAGE", "de");
  environment.set("LC_ALL", c.lcAll);
  environment.set("LC_MESSAGES", c.lcMessages);
  environment.set("LANG", c.lang);
  EXPECT_EQ(ProcessInfo::currentLocaleIdentifier(), c.expected);
}

// Two rows look alike but differ. An empty LC_ALL is passed over, so LANG decides and gives
// "pt_BR". An LC_ALL of "POSIX" counts as set and ends the search, so the answer is "en_US"
// although LANG says "fr_FR".
INSTANTIATE_TEST_SUITE_P(
    Variables, CurrentLocaleTest,
    ::testing::Values(CurrentLocaleCase{"Nothing", {}, {}, {}, "en_US"},
                      CurrentLocaleCase{"LangWithEncoding", {}, {}, "fr_CA.UTF-8", "fr_CA"},
                      CurrentLocaleCase{"ModifierDropped", {}, {}, "de_DE@euro", "de_DE"},
                      CurrentLocaleCase{"LcAllFirst", "es_ES.UTF-8", "it_IT", "fr_FR", "es_ES"},
                      CurrentLocaleCase{"LcMessagesBeforeLang", {}, "it_IT", "fr_FR", "it_IT"},
                      CurrentLocaleCase{"EmptyIsSkipped", "", {}, "pt_BR.UTF-8", "pt_BR"},
                      CurrentLocaleCase{"CLocale", {}, {}, "C.UTF-8", "en_US"},
                      CurrentLocaleCase{"PosixLocale", "POSIX", {}, "fr_FR", "en_US"}),
    kit::testing::RowName());

}  // namespace
}  // namespace platform
