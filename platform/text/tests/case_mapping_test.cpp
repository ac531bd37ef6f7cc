/*
 * Checks case mapping twice: a table maps texts both ways in the test process, and a death test
 * repeats a few mappings in a child process under Turkish rules. The child builds a locale in a
 * temporary directory, points LOCPATH at it, switches to it, and reports the outcome as its exit
 * code. That order matters, as setlocale can find the new locale only once it is built and LOCPATH
 * is set.
 */
#include "platform/text/case_mapping.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/row_name.h"

extern char** environ;

namespace platform {
namespace {

using namespace std::string_literals;

struct CaseMappingCase {
  std::string name;
  std::string text;
  std::string upper;
  std::string lower;
};

class CaseMappingTest : public ::testing::TestWithParam<CaseMappingCase> {};

TEST_P(CaseMappingTest, MapsBothWays) {
  EXPECT_EQ(uppercased(GetParam().text), GetParam().upper);
  EXPECT_EQ(lowercased(GetParam().text), GetParam().lower);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaseMappingTest,
    ::testing::Values(CaseMappingCase{"ascii", "Document_Type2", "DOCUMENT_TYPE2",
                                      "document_type2"},
                      CaseMappingCase{"empty", "", "", ""},
                      CaseMappingCase{"sharpSBecomesTwoLetters", "straße", "STRASSE", "straße"},
                      CaseMappingCase{"accentedLetters", "Éclair à", "ÉCLAIR À", "éclair à"},
                      CaseMappingCase{"finalSigma", "ΟΔΟΣ ΟΔΟΣ", "ΟΔΟΣ ΟΔΟΣ", "οδος οδος"},
                      CaseMappingCase{"dottedCapitalIKeepsItsDot", "İ", "İ", "i\u0307"},
                      CaseMappingCase{"emojiUnchanged", "😀a", "😀A", "😀a"},
                      CaseMappingCase{"nulInside", "a\0é"s, "A\0É"s, "a\0é"s},
                      CaseMappingCase{"invalidUtf8KeepsItsBytes", "a\xFFZ", "A\xFFZ", "a\xFFz"}),
    kit::testing::RowName());

// Builds the Turkish locale into `directory`; false when this system cannot.
bool buildTurkishLocale(const std::filesystem::path& directory) {
  // The slash in this path makes localedef write a directory there instead of adding to the
  // system's locale archive.
  const std::string output = (directory / "tr_TR.UTF-8").string();
  const char* arguments[] = {"localedef", "-i", "tr_TR", "-f", "UTF-8", output.c_str(), nullptr};
  pid_t child = 0;
  // A zero result means the child was started; whether localedef succeeded shows in its exit
  // status below.
  if (posix_spawnp(&child, "localedef", nullptr, nullptr, const_cast<char**>(arguments), environ) !=
      0) {
    return false;
  }
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Under a Turkish locale GLib maps "i" to "İ" and "I" to "ı"; keys such as
// "user_id" must still convert as everywhere else. The locale is switched
// in a child process, so no other test sees it.
TEST(CaseMappingLocaleTest, AsciiLettersMapAsInEnglishUnderATurkishLocale) {
  if (!std::filesystem::exists("/usr/share/i18n/locales/tr_TR")) {
    GTEST_SKIP() << "no Turkish locale source on this system";
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Exit code 2 means the locale could not be built or selected, 1 a wrong mapping and 0 success,
  // so a failed setup fails the test too. In "içi" the ASCII letters follow English while "ç" is
  // mapped by the locale, giving "IÇI" and not "İÇİ". The directory is removed before the exit so
  // that it goes whatever the result.
  EXPECT_EXIT(
      {
        const auto directory = std::filesystem::temp_directory_path() /
                               ("case-mapping-locale-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory);
        const bool built = buildTurkishLocale(directory);
        ::setenv("LOCPATH", directory.c_str(), 1);
        const bool switched = built && std::setlocale(LC_CTYPE, "tr_TR.UTF-8") != nullptr;
        const bool ascii = uppercased("id") == "ID" && lowercased("ID") == "id";
        const bool mixed = uppercased("içi") == "IÇI" && lowercased("IÇI") == "içi";
        std::filesystem::remove_all(directory);
        std::exit(!switched ? 2 : (ascii && mixed ? 0 : 1));
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace platform
