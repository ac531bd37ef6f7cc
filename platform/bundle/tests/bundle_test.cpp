/*
 * Checks Bundle against real folders on disk. The fixture gives each test an empty folder of its
 * own and a neutral locale. A test then writes manifests and .lproj tables into it, sets the
 * language variables and compares what a bundle opened there returns. Several tests keep one
 * Bundle while the files under it change, which shows what is read again and what is remembered.
 * The last ones leave the fixture's folder and look at how the main bundle and the kit resources
 * are located.
 */
#include "platform/bundle/bundle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/environment/tests/scoped_environment.h"
#include "tests/support/row_name.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class BundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time apart, and the test name
    // separates tests within one program. For a parameterised test GoogleTest's name contains a
    // slash, as in MatchesTheUsersLanguages/Exact.
    root =
        fs::temp_directory_path() /
        ("bundle-test-" + std::to_string(::getpid()) + "-" +
         kit::testing::testName(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that ended before TearDown may have left a folder under the same process id, and its
    // files would show up in this test.
    fs::remove_all(root);
    fs::create_directories(root);
    // A neutral user locale unless a test sets its own.
    environment.set("LANGUAGE", std::nullopt);
    // In POSIX, LC_ALL and LC_MESSAGES outrank LANG. Both are cleared so that a value from the
    // developer's shell cannot hide the LANG a test sets.
    environment.set("LC_ALL", std::nullopt);
    environment.set("LC_MESSAGES", std::nullopt);
    environment.set("LANG", "C.UTF-8");
  }
  void TearDown() override { fs::remove_all(root); }

  // Creates the missing parent folders and replaces the whole file. The temporary stream is closed
  // at the end of its statement, so the text is in the file when this returns.
  void write(const fs::path& relative, const std::string& text) {
    fs::create_directories((root / relative).parent_path());
    std::ofstream(root / relative) << text;
  }

  // Opens a new Bundle on each call. The optional is dereferenced unchecked, so root must still be
  // a folder; tests that expect open to fail call Bundle::open themselves.
  Bundle bundle() { return *Bundle::open(root); }

  fs::path root;
  testing::ScopedEnvironment environment;
};

TEST_F(BundleTest, OpensOnlyExistingFolders) {
  EXPECT_TRUE(Bundle::open(root).has_value());
  EXPECT_FALSE(Bundle::open(root / "missing").has_value());
  write("file", "x");
  EXPECT_FALSE(Bundle::open(root / "file").has_value());
}

TEST_F(BundleTest, ManifestEntriesOfAnyKindArePresentButOnlyStringsAreValues) {
  write("Info.json", R"({
    "CFBundleIdentifier": "com.example.host",
    "NFCReaderUsageDescription": "",
    "CFBundleShortVersionString": 3,
    "MinimumOSVersion": "15.0"
  })");
  auto b = bundle();
  EXPECT_TRUE(b.hasInfoDictionary());
  EXPECT_EQ(b.bundleIdentifier(), "com.example.host");
  EXPECT_TRUE(b.containsInfoKey("NFCReaderUsageDescription"));
  EXPECT_EQ(b.infoString("NFCReaderUsageDescription"), "");
  EXPECT_TRUE(b.containsInfoKey("CFBundleShortVersionString"));
  // The key is present, but its value is the number 3, so it has no string to give.
  EXPECT_EQ(b.infoString("CFBundleShortVersionString"), std::nullopt);
  EXPECT_EQ(b.infoString("MinimumOSVersion"), "15.0");
  EXPECT_FALSE(b.containsInfoKey("DTPlatformVersion"));
  EXPECT_EQ(b.infoString("DTPlatformVersion"), std::nullopt);
}

TEST_F(BundleTest, AMissingOrBrokenManifestHasNoEntries) {
  EXPECT_FALSE(bundle().hasInfoDictionary());
  EXPECT_EQ(bundle().bundleIdentifier(), std::nullopt);
  // Valid JSON whose top level is an array: "not" is an element here, so it must not count as a
  // key.
  write("Info.json", "[\"not\", \"an object\"]");
  EXPECT_FALSE(bundle().hasInfoDictionary());
  EXPECT_FALSE(bundle().containsInfoKey("not"));
  write("Info.json", "{broken");
  EXPECT_FALSE(bundle().hasInfoDictionary());
}

// One Bundle lives across both writes. The two manifests have the same length, so a check of the
// file size alone would miss the change.
TEST_F(BundleTest, TheManifestIsReadAfresh) {
  write("Info.json", R"({"MinimumOSVersion": "15.0"})");
  auto b = bundle();
  EXPECT_EQ(b.infoString("MinimumOSVersion"), "15.0");
  write("Info.json", R"({"MinimumOSVersion": "16.0"})");
  EXPECT_EQ(b.infoString("MinimumOSVersion"), "16.0");
}

// The folders are made in the order fr, Base, en, and the expected list is sorted. "notes" lacks
// the suffix, and de.lproj has it but is a plain file.
TEST_F(BundleTest, ListsLocalizationsWithoutBase) {
  for (const auto* folder : {"fr.lproj", "Base.lproj", "en.lproj", "notes"}) {
    fs::create_directories(root / folder);
  }
  write("de.lproj", "a file, not a folder");
  EXPECT_EQ(bundle().localizations(), (std::vector<std::string>{"en", "fr"}));
}

// One row of the table below. Folder names are given without ".lproj". An empty language leaves
// LANGUAGE unset, and an empty developmentRegion means that no manifest is written.
struct PreferenceCase {
  std::string name;
  std::vector<std::string> folders;
  std::optional<std::string> language;  // LANGUAGE
  std::string lang;                     // LANG
  std::optional<std::string> developmentRegion;
  std::vector<std::string> expected;
};

class PreferredLocalizationsTest : public BundleTest,
                                   public ::testing::WithParamInterface<PreferenceCase> {};

// Folders, manifest and variables are all in place before the bundle is opened, so a row does not
// depend on when Bundle looks at them.
TEST_P(PreferredLocalizationsTest, MatchesTheUsersLanguages) {
  const auto& c = GetParam();
  for (const auto& folder : c.folders) fs::create_directories(root / (folder + ".lproj"));
  if (c.developmentRegion) {
    write("Info.json", "{\"CFBundleDevelopmentRegion\": \"" + *c.developmentRegion + "\"}");
  }
  environment.set("LANGUAGE", c.language);
  environment.set("LANG", c.lang);
  EXPECT_EQ(bundle().preferredLocalizations(), c.expected);
}

// For fr_CA the exact folder wins over plain fr, and fr serves when it is the only French one.
// "it:de" in LANGUAGE goes past the absent Italian to de, although LANG is Italian too. With
// Japanese and no match, the development region en beats de; without a region the first folder,
// es, is taken. No folders give an empty list.
INSTANTIATE_TEST_SUITE_P(
    Users, PreferredLocalizationsTest,
    ::testing::Values(
        PreferenceCase{"Exact", {"en", "fr_CA", "fr"}, {}, "fr_CA.UTF-8", {}, {"fr_CA"}},
        PreferenceCase{"HyphenatedFolder", {"en", "pt-BR"}, {}, "pt_BR.UTF-8", {}, {"pt-BR"}},
        PreferenceCase{"LanguageAlone", {"en", "fr"}, {}, "fr_CA.UTF-8", {}, {"fr"}},
        PreferenceCase{"LaterPreference", {"en", "de"}, "it:de", "it_IT.UTF-8", {}, {"de"}},
        PreferenceCase{"DevelopmentRegion", {"de", "en"}, {}, "ja_JP.UTF-8", "en", {"en"}},
        PreferenceCase{"FirstWhenNothingFits", {"es", "fr"}, {}, "ja_JP.UTF-8", {}, {"es"}},
        PreferenceCase{"NoLocalizations", {}, {}, "fr_FR.UTF-8", {}, {}}),
    kit::testing::RowName());

// common_exit is in both fr and Base, so "Quitter" shows that Base is consulted only for what the
// preferred table lacks.
TEST_F(BundleTest, LocalizedStringsComeFromThePreferredTableThenBase) {
  write("fr.lproj/Localizable.json", R"({"common_exit": "Quitter"})");
  write("Base.lproj/Localizable.json", R"({"common_exit": "Exit", "common_only_base": "Base"})");
  write("fr.lproj/Other.json", R"({"common_exit": "Sortir"})");
  environment.set("LANG", "fr_FR.UTF-8");
  auto b = bundle();
  EXPECT_EQ(b.localizedString("common_exit"), "Quitter");
  EXPECT_EQ(b.localizedString("common_only_base"), "Base");
  // The third argument names the table: Other.json holds a different text for the same key.
  EXPECT_EQ(b.localizedString("common_exit", "", "Other"), "Sortir");
  // A missing key gives the key itself, or the given value.
  EXPECT_EQ(b.localizedString("common_missing"), "common_missing");
  EXPECT_EQ(b.localizedString("common_missing", "fallback"), "fallback");
}

TEST_F(BundleTest, ANamedLocalizationIsReadWhateverTheUsersLanguages) {
  write("Info.json", R"({"CFBundleDevelopmentRegion": "en"})");
  write("en.lproj/Localizable.json", R"({"common_exit": "Exit"})");
  write("fr.lproj/Localizable.json", R"({"common_exit": "Quitter"})");
  write("Base.lproj/Localizable.json", R"({"common_only_base": "Base"})");
  environment.set("LANG", "fr_FR.UTF-8");
  auto b = bundle();
  EXPECT_EQ(b.localizedStringForLocalization("en", "common_exit"), "Exit");
  EXPECT_EQ(b.localizedStringForLocalization("fr", "common_exit"), "Quitter");
  // A localisation the bundle lacks reads the development region.
  EXPECT_EQ(b.localizedStringForLocalization("de", "common_exit"), "Exit");
  EXPECT_EQ(b.localizedStringForLocalization("fr", "common_only_base"), "Base");
  EXPECT_EQ(b.localizedStringForLocalization("fr", "common_missing"), "common_missing");
  // A name that would leave the bundle's folder is not a localisation.
  write("../outside.lproj/Localizable.json", R"({"common_exit": "Outside"})");
  // The folder outside really exists and holds the key, so "Exit" shows that the name was refused
  // and the development region used, not merely that nothing was found.
  EXPECT_EQ(b.localizedStringForLocalization("../outside", "common_exit"), "Exit");
  // This folder lies beside root, where TearDown does not reach.
  fs::remove_all(root.parent_path() / "outside.lproj");
}

TEST_F(BundleTest, ATableIsParsedOnceWhileItsFileStaysTheSame) {
  write("en.lproj/Localizable.json", R"({"common_exit": "Exit", "common_number": 3})");
  const auto file = root / "en.lproj" / "Localizable.json";
  auto b = bundle();
  EXPECT_EQ(b.localizedStringForLocalization("en", "common_exit"), "Exit");
  // The value is a number, not a string, so the lookup behaves as if the key were missing.
  EXPECT_EQ(b.localizedStringForLocalization("en", "common_number"), "common_number");

  // Same size, same inode, modification time put back: the parsed table stays.
  const auto modified = fs::last_write_time(file);
  {
    // Opening for both input and output keeps the existing content; a plain ofstream would
    // truncate the file and change its size.
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    // Offset 17 is the E of "Exit": the brace, the quoted key, the colon, the space and the
    // opening quote take offsets 0 to 16. The file now says "Qxit".
    stream.seekp(17);
    stream << "Q";
  }
  // The block above has closed the stream by now. A write flushed after this line would move the
  // modification time again.
  fs::last_write_time(file, modified);
  EXPECT_EQ(b.localizedStringForLocalization("en", "common_exit"), "Exit");

  // A new version of the file is read again.
  write("en.lproj/Localizable.json", R"({"common_exit": "Leave"})");
  // The new text is also shorter than the old one, so the change can be seen even if the file
  // system's clock is too coarse to tell the two writes apart.
  EXPECT_EQ(b.localizedStringForLocalization("en", "common_exit"), "Leave");
  // A table that cannot be read has no keys.
  write("en.lproj/Localizable.json", R"({"common_exit": )");
  EXPECT_EQ(b.localizedStringForLocalization("en", "common_exit"), "common_exit");
  // With the file gone the lookup must return the key, not the text of the table parsed last.
  fs::remove(file);
  EXPECT_EQ(b.localizedStringForLocalization("en", "common_exit"), "common_exit");
}

TEST_F(BundleTest, FindsResourcesAtTheTopThenInLocalizations) {
  write("default-scoped-config.json", "{}");
  write("fr.lproj/exit.png", "png");
  environment.set("LANG", "fr_FR.UTF-8");
  auto b = bundle();
  EXPECT_EQ(b.pathForResource("default-scoped-config", "json"),
            root / "default-scoped-config.json");
  // The image exists only inside fr.lproj, so it is found through the user's language set above.
  EXPECT_EQ(b.pathForResource("exit", "png"), root / "fr.lproj" / "exit.png");
  EXPECT_EQ(b.pathForResource("missing", "json"), std::nullopt);
}

TEST_F(BundleTest, TheMainBundleAndTheKitResourcesCanBeOverridden) {
  fs::create_directories(root / "app");
  fs::create_directories(root / "resources");
  environment.set("KIT_MAIN_BUNDLE_PATH", (root / "app").string());
  environment.set("KIT_RESOURCES_PATH", (root / "resources").string());
  auto main = Bundle::main();
  EXPECT_EQ(main.bundlePath(), root / "app");
  // The resources folder follows its own variable and need not lie inside the main bundle's
  // folder.
  EXPECT_EQ(main.resourcePath(), root / "resources");
  EXPECT_EQ(Bundle::kitResourcesPath(), root / "resources");
}

TEST_F(BundleTest, WithoutOverridesTheKitResourcesAreAFolderThatExists) {
  environment.set("KIT_MAIN_BUNDLE_PATH", std::nullopt);
  environment.set("KIT_RESOURCES_PATH", std::nullopt);
  EXPECT_TRUE(fs::is_directory(Bundle::kitResourcesPath()));
  // On Linux this link points to the running executable, whose folder is the main bundle when no
  // variable names another.
  EXPECT_EQ(Bundle::main().bundlePath(), fs::read_symlink("/proc/self/exe").parent_path());
}

}  // namespace
}  // namespace platform
