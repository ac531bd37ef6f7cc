/*
 * Tests small providers that read the clock, settings, the device, windows and the application
 * manifest, together with a few text and optional helpers. Most fixtures replace the real source
 * with one under the test's control: a settings file in a temporary folder, a written OS
 * description with an empty sysfs, or a manifest held in a map. The window tests use the shared
 * Application instead and must empty it afterwards. Several tests change the source after the
 * provider is built, to show that values are read on each call and not kept.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <vector>

#include "Core/foundation/application_info_provider.h"
#include "Core/foundation/current_module_info_provider.h"
#include "Core/foundation/date_provider.h"
#include "Core/foundation/device_info.h"
#include "Core/foundation/from_user_defaults.h"
#include "Core/foundation/nil_if_empty.h"
#include "Core/foundation/string_whitespace.h"
#include "Core/foundation/uuid_provider.h"
#include "platform/coding/coding.h"
#include "platform/ui/controllers/application.h"
#include "platform/ui/controllers/window.h"
#include "tests/support/row_name.h"
#include "tests/support/temporary_directory.h"

namespace core {
namespace {

// --- Current module ---------------------------------------------------------------

eventline::ModuleInfo moduleInfo(std::string name) {
  // Only the name varies between tests; the remaining arguments are fixed values that let the
  // object be built.
  return eventline::ModuleInfo(eventline::ModuleInfo::Source::pralix, std::move(name),
                               eventline::ModuleInfo::Variant::native,
                               eventline::ModuleInfo::Distribution::contentDeliveryNetwork, "1.0",
                               std::nullopt, std::nullopt);
}

TEST(CurrentModuleInfoProviderTest, StartsEmptyStoresAndClears) {
  CurrentModuleInfoProvider provider;
  EXPECT_FALSE(provider.currentModuleInfo().has_value());
  provider.setCurrentModuleInfo(moduleInfo("document"));
  EXPECT_TRUE(provider.currentModuleInfo().has_value());
  provider.setCurrentModuleInfo(std::nullopt);
  EXPECT_FALSE(provider.currentModuleInfo().has_value());
}

// Even-numbered threads write and odd-numbered ones read the same provider. No result is asserted,
// since the number of reads that find a module depends on scheduling; the test is there to expose
// crashes, and data races when run under a thread sanitizer.
TEST(CurrentModuleInfoProviderTest, ReadersAndWritersOnManyThreads) {
  CurrentModuleInfoProvider provider;
  std::atomic<int> seen{0};
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < 4; ++t) {
      threads.emplace_back([&, t] {
        for (int i = 0; i < 200; ++i) {
          if (t % 2 == 0) {
            // Every third write clears the value, 67 of the 200 per writer, so that readers meet
            // both states and the change between them.
            provider.setCurrentModuleInfo(i % 3 == 0 ? std::nullopt
                                                     : std::optional(moduleInfo("m")));
          } else if (provider.currentModuleInfo()) {
            ++seen;
          }
        }
      });
    }
  }
  SUCCEED() << seen << " reads saw a module";
}

// --- Settings ---------------------------------------------------------------------

class FromUserDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the path keeps the tests of this fixture from sharing a settings file,
    // and TearDown deletes the folder with its contents.
    directory_ =
        std::filesystem::temp_directory_path() /
        ("core-defaults-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(directory_);
    store_ = std::make_shared<platform::UserDefaults>(directory_ / "defaults.json");
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::filesystem::path directory_;
  std::shared_ptr<platform::UserDefaults> store_;
};

TEST_F(FromUserDefaultsTest, KeyIsPrefixed) {
  FromUserDefaults<std::string> setting("activeSessionUUID", "", "PralixUDKey_", store_);
  EXPECT_EQ(setting.key(), "PralixUDKey_activeSessionUUID");
  setting.setWrappedValue("abc");
  // Reads the store directly under the full key, so the prefix is checked on the stored entry and
  // not just in what key() reports.
  EXPECT_EQ(store_->value<std::string>("PralixUDKey_activeSessionUUID"), "abc");
}

TEST_F(FromUserDefaultsTest, MissingEntryReadsAsTheDefault) {
  FromUserDefaults<double> renewal("lastSessionUUIDRenewal", 0, "PralixUDKey_", store_);
  EXPECT_EQ(renewal.wrappedValue(), 0);
  renewal.setWrappedValue(12.5);
  EXPECT_EQ(renewal.wrappedValue(), 12.5);
}

// A string where a double is expected gives the default, 7, and the read must not overwrite or
// remove the entry.
TEST_F(FromUserDefaultsTest, EntryOfAnotherKindReadsAsTheDefaultAndStays) {
  store_->set("PralixUDKey_renewal", std::string("soon"));
  FromUserDefaults<double> renewal("renewal", 7, "PralixUDKey_", store_);
  EXPECT_EQ(renewal.wrappedValue(), 7);
  EXPECT_EQ(store_->value<std::string>("PralixUDKey_renewal"), "soon");
}

TEST_F(FromUserDefaultsTest, EveryReadGoesToTheStore) {
  FromUserDefaults<std::string> setting("s", "default", "PralixUDKey_", store_);
  EXPECT_EQ(setting.wrappedValue(), "default");
  // Writes behind the wrapper's back: a wrapper that cached its first read would still answer
  // "default" here.
  store_->set("PralixUDKey_s", std::string("changed elsewhere"));
  EXPECT_EQ(setting.wrappedValue(), "changed elsewhere");
}

// For an optional setting, a missing entry and an unreadable one differ: missing reads as none
// even though a default was given, while the default appears only when the entry has the wrong
// kind. Writing none removes the entry instead of storing an empty one.
TEST_F(FromUserDefaultsTest, OptionalSettingReadsNoneWhenMissingAndRemovesOnNone) {
  const platform::Data fallback = platform::Data::fromString("fallback");
  FromUserDefaults<std::optional<platform::Data>> overrides("sdkoverrides", fallback,
                                                            "PralixUDKey_", store_);
  EXPECT_EQ(overrides.wrappedValue(), std::nullopt);

  overrides.setWrappedValue(platform::Data::fromString("{}"));
  EXPECT_EQ(overrides.wrappedValue(), platform::Data::fromString("{}"));

  overrides.setWrappedValue(std::nullopt);
  EXPECT_FALSE(store_->contains("PralixUDKey_sdkoverrides"));

  // A bool is not Data, so this entry exists but cannot be read as the setting's type, the one
  // case here that yields the fallback.
  store_->set("PralixUDKey_sdkoverrides", true);
  EXPECT_EQ(overrides.wrappedValue(), fallback);
}

// --- Device -----------------------------------------------------------------------

class DeviceInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    osRelease_ = std::filesystem::temp_directory_path() /
                 ("core-os-release-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the device is built from it.
    std::ofstream(osRelease_) << "NAME=\"Test OS\"\nVERSION_ID=\"12.3\"\n";
    // An empty sysfs: no graphics device, whatever this machine has.
    device_ = std::make_shared<platform::Device>(osRelease_, sysfs_.path());
  }
  void TearDown() override { std::filesystem::remove(osRelease_); }

  // Builds the info on the fixture's device and a screen of the given height. The width stays at
  // 390 points, so tests vary only height and scale.
  DeviceInfo withScreenHeight(double points, double scale = 3) {
    return DeviceInfo(
        device_, std::make_shared<platform::Screen>(platform::Screen::Size{390, points}, scale));
  }

  // Declared before the device, so it is destroyed after it and the folder lasts as long as the
  // device that was given its path.
  kit::testing::TemporaryDirectory sysfs_;
  std::filesystem::path osRelease_;
  std::shared_ptr<platform::Device> device_;
};

struct SizeClassCase {
  double heightInPoints;
  bool small;
  bool large;
};

TEST_F(DeviceInfoTest, SizeClassesByHeightInPoints) {
  // The rows sit on both sides of each limit: 568 is still small, 569 to 667 is neither, and 668
  // is already large.
  for (const auto& c : {SizeClassCase{480, true, false}, SizeClassCase{568, true, false},
                        SizeClassCase{569, false, false}, SizeClassCase{667, false, false},
                        SizeClassCase{668, false, true}, SizeClassCase{932, false, true}}) {
    // The scale must not change the answer: 568 points at scale 3 are 1704 pixels, yet the phone
    // still counts as small.
    for (double scale : {1.0, 2.0, 3.0}) {
      const auto info = withScreenHeight(c.heightInPoints, scale);
      EXPECT_EQ(info.isSmallPhone(), c.small) << c.heightInPoints << " @" << scale;
      EXPECT_EQ(info.isLargePhone(), c.large) << c.heightInPoints << " @" << scale;
    }
  }
}

TEST_F(DeviceInfoTest, IdiomAndOrientation) {
  const auto info = withScreenHeight(800);
  EXPECT_FALSE(info.isIpad());
  EXPECT_FALSE(info.isUpsideDown());
  EXPECT_FALSE(info.isFaceUp());
  // The info was built before these changes and shares the device, so it must report the device's
  // current state rather than the one at construction.
  device_->setUserInterfaceIdiom(platform::UserInterfaceIdiom::pad);
  device_->setOrientation(platform::DeviceOrientation::portraitUpsideDown);
  EXPECT_TRUE(info.isIpad());
  EXPECT_TRUE(info.isUpsideDown());
  device_->setOrientation(platform::DeviceOrientation::faceUp);
  EXPECT_FALSE(info.isUpsideDown());
  EXPECT_TRUE(info.isFaceUp());
}

TEST_F(DeviceInfoTest, IdentificationComesFromTheDevice) {
  const auto info = withScreenHeight(800);
  // Name and version come from the file written in SetUp, with the quotes around the values
  // stripped.
  EXPECT_EQ(info.systemName(), "Test OS");
  EXPECT_EQ(info.systemVersion(), "12.3");
  EXPECT_EQ(info.modelName(), info.modelIdentifier());
}

TEST_F(DeviceInfoTest, MobileHardwareWithoutAGraphicsDevice) {
  const auto info = withScreenHeight(800);
  const auto json = platform::JSONEncoder().encodeToString(info.makeMobileHardware(true));
  // Looks for single quoted values in the JSON, so the test does not depend on field names or
  // their order. The GPU text is the fallback for the empty sysfs that the fixture supplies.
  EXPECT_NE(json.find("\"Apple\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"Unknown GPU\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"" + info.modelIdentifier() + "\""), std::string::npos) << json;
  EXPECT_NE(json.find("true"), std::string::npos) << json;
}

// The application's windows, the bottom inset of each and which of them is
// key (-1: none).
struct HomeButtonCase {
  std::string name;
  std::vector<double> bottomInsets;
  int key;
  bool expected;
};

class HomeButtonTest : public ::testing::TestWithParam<HomeButtonCase> {
 protected:
  void TearDown() override {
    // Windows stay in the shared application after a test ends, and a key window left there would
    // decide the next test's result. The list is read again on each pass because every removal
    // changes it.
    auto& application = platform::ui::controllers::Application::shared();
    while (!application.windows().empty()) application.removeWindow(application.windows().back());
  }
};

TEST_P(HomeButtonTest, TheKeyWindowsBottomInsetDecides) {
  using platform::ui::controllers::Window;
  const auto& c = GetParam();
  auto& application = platform::ui::controllers::Application::shared();
  for (double inset : c.bottomInsets) {
    auto window = std::make_shared<Window>();
    // The third inset is the bottom one, the only value that varies; the fixed 47 at the top shows
    // that a top inset does not affect the answer.
    window->setSafeAreaInsets({47, 0, inset, 0});
    application.addWindow(window);
  }
  // The index refers to the application's list, so a window can be made key only after all have
  // been added. A key of -1 skips this step and leaves no key window.
  if (c.key >= 0) application.windows()[c.key]->makeKey();
  EXPECT_EQ(DeviceInfo().hasPhysicalHomeButton(), c.expected);
}

// A home button is reported only for a key window with a bottom inset of 0; without a key window
// the answer is false. The insets {34, 0} appear with either window as key, so code that simply
// took the first or the last window would fail one of the two.
INSTANTIATE_TEST_SUITE_P(Windows, HomeButtonTest,
                         ::testing::Values(HomeButtonCase{"NoWindows", {}, -1, false},
                                           HomeButtonCase{"NoKeyWindow", {0, 0}, -1, false},
                                           HomeButtonCase{"KeyWithAHomeIndicator", {34}, 0, false},
                                           HomeButtonCase{"KeyWithoutInset", {0}, 0, true},
                                           HomeButtonCase{"TheKeyOneNotTheFirst", {34, 0}, 1, true},
                                           HomeButtonCase{
                                               "TheKeyOneNotTheLast", {34, 0}, 0, false}),
                         kit::testing::RowName());

// Uses the parameterized fixture for its TearDown only. As a plain TEST_F it runs without a
// parameter, so GetParam() must not be called here.
TEST_F(HomeButtonTest, ResigningOrClosingTheKeyWindowLeavesNone) {
  auto window = std::make_shared<platform::ui::controllers::Window>();
  // The window is not added explicitly and its insets are left at their defaults: making it key
  // and visible must be enough for it to be found and to count as having no bottom inset.
  window->makeKeyAndVisible();
  EXPECT_TRUE(DeviceInfo().hasPhysicalHomeButton());
  window->resignKey();
  EXPECT_FALSE(DeviceInfo().hasPhysicalHomeButton());
  // Made key again so that the last check sees the effect of removing the window, not of the
  // earlier resignKey().
  window->makeKey();
  platform::ui::controllers::Application::shared().removeWindow(window);
  EXPECT_FALSE(DeviceInfo().hasPhysicalHomeButton());
}

// --- Application ------------------------------------------------------------------

class FakeManifest : public ApplicationManifestReading {
 public:
  // Open to the tests, which change it while a provider shares the manifest. Both methods look
  // here, so a key is contained exactly when it has a value, even an empty one.
  std::map<ApplicationManifestKey, std::string> entries;
  bool contains(ApplicationManifestKey key) const override { return entries.count(key) > 0; }
  std::optional<std::string> value(ApplicationManifestKey key) const override {
    auto found = entries.find(key);
    if (found == entries.end()) return std::nullopt;
    return found->second;
  }
};

class ApplicationInfoProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("core-bundle-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // An empty argument writes no Info.json, which gives a bundle without an identifier. The file
  // must be written before the bundle is opened, and the result is dereferenced unchecked, so the
  // folder from SetUp has to exist.
  platform::Bundle bundle(const std::string& manifest) {
    if (!manifest.empty()) std::ofstream(folder_ / "Info.json") << manifest;
    return *platform::Bundle::open(folder_);
  }

  std::filesystem::path folder_;
  std::shared_ptr<FakeManifest> manifest_ = std::make_shared<FakeManifest>();
};

TEST_F(ApplicationInfoProviderTest, ReadsTheManifestAndTheBundleIdentifier) {
  manifest_->entries = {{ApplicationManifestKey::minimumOSVersion, "15.0"},
                        {ApplicationManifestKey::targetOSVersion, "17.2"},
                        {ApplicationManifestKey::applicationVersion, "2.4.1"}};
  // The three versions come from the manifest reader and the identifier from the bundle, so each
  // source has to be filled separately.
  const ApplicationInfoProvider provider(manifest_,
                                         bundle(R"({"CFBundleIdentifier": "com.example.host"})"));
  EXPECT_EQ(provider.minimumOSVersion(), "15.0");
  EXPECT_EQ(provider.targetVersion(), "17.2");
  EXPECT_EQ(provider.applicationVersion(), "2.4.1");
  EXPECT_EQ(provider.applicationId(), "com.example.host");
}

// With an empty manifest map and no Info.json, each value reads as the text "unknown" instead of
// an empty string or an error.
TEST_F(ApplicationInfoProviderTest, MissingValuesAreUnknown) {
  const ApplicationInfoProvider provider(manifest_, bundle(""));
  EXPECT_EQ(provider.minimumOSVersion(), "unknown");
  EXPECT_EQ(provider.targetVersion(), "unknown");
  EXPECT_EQ(provider.applicationVersion(), "unknown");
  EXPECT_EQ(provider.applicationId(), "unknown");
}

TEST_F(ApplicationInfoProviderTest, ValuesAreReadAfreshOnEveryCall) {
  const ApplicationInfoProvider provider(manifest_, bundle(""));
  EXPECT_EQ(provider.applicationVersion(), "unknown");
  // The provider shares this manifest object, so an entry added after construction must show up in
  // the next call.
  manifest_->entries[ApplicationManifestKey::applicationVersion] = "3.0";
  EXPECT_EQ(provider.applicationVersion(), "3.0");
}

TEST(ApplicationManifestKeyTest, RawValuesAreTheManifestKeysExactly) {
  EXPECT_EQ(platform::rawValue(ApplicationManifestKey::applicationVersion),
            "CFBundleShortVersionString");
  EXPECT_EQ(platform::fromRawValue<ApplicationManifestKey>("NSCameraUsageDescription"),
            ApplicationManifestKey::cameraUsageDescription);
  // The lookup is case-sensitive: the same key in lower case matches nothing and gives nullopt
  // rather than an error.
  EXPECT_EQ(platform::fromRawValue<ApplicationManifestKey>("nscamerausagedescription"),
            std::nullopt);
  // Adding or removing a manifest key means changing this count as well.
  EXPECT_EQ(platform::allCases<ApplicationManifestKey>().size(), 6u);
}

// --- Small providers and helpers ------------------------------------------------------

TEST(UUIDProviderTest, EveryReadIsNew) {
  const UUIDProvider provider;
  EXPECT_NE(provider.uuid(), provider.uuid());
}

TEST(DateProviderTest, ReadsTheClock) {
  const auto before = platform::Date::now();
  const auto read = DateProvider().currentDate();
  // The reading must lie between two readings of the same clock. Equality is allowed because calls
  // this close together may get the same time.
  EXPECT_LE(before, read);
  EXPECT_LE(read, platform::Date::now());
}

struct WhitespaceCase {
  const char* text;
  bool expected;
};

TEST(IsWhitespaceTest, EveryCharacterMustBeWhiteSpace) {
  // Empty text does not count as white space. The no-break, em and ideographic spaces and the line
  // separator do, while the zero-width space does not. The bytes C0 A0 are an overlong form of
  // U+0020: a lenient decoder would see a space, but they are invalid UTF-8 and must give false.
  for (const auto& c : {WhitespaceCase{"", false}, WhitespaceCase{" ", true},
                        WhitespaceCase{" \n", true}, WhitespaceCase{"\t\r\n\v\f", true},
                        WhitespaceCase{" a ", false}, WhitespaceCase{"\u00a0\u2003\u3000", true},
                        WhitespaceCase{"\u2028", true}, WhitespaceCase{"\u200b", false},
                        WhitespaceCase{"\xc0\xa0", false}, WhitespaceCase{"x", false}}) {
    EXPECT_EQ(isWhitespace(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(TrimmingWhitespaceTest, OnlyTheEndsLoseTheirWhiteSpace) {
  struct Row {
    const char* text;
    const char* expected;
  };
  // White space between words stays, including blank lines, and multi-byte letters at the ends
  // must survive whole. In the last row even the plain outer spaces remain, because invalid UTF-8
  // anywhere in the text means that nothing is trimmed.
  for (const auto& row :
       {Row{"", ""}, Row{" \t\r\n", ""}, Row{"  a b \n", "a b"},
        Row{"\u00a0\u3000Wait\u2028", "Wait"}, Row{"a\n\nb", "a\n\nb"},
        // Not white space: a zero-width space stays.
        Row{"\u200bx\u200b", "\u200bx\u200b"}, Row{" \u00e9t\u00e9 ", "\u00e9t\u00e9"},
        // Not UTF-8: left as it is.
        Row{" \xc0\xa0 ", " \xc0\xa0 "}}) {
    EXPECT_EQ(trimmingWhitespace(row.text), row.expected) << '"' << row.text << '"';
  }
}

// An absent optional and a present but empty one both become none, for strings and vectors alike;
// a value with content passes through unchanged.
TEST(NilIfEmptyTest, EmptyCollectionsBecomeNone) {
  EXPECT_EQ(nilIfEmpty(std::optional<std::string>{}), std::nullopt);
  EXPECT_EQ(nilIfEmpty(std::optional<std::string>{""}), std::nullopt);
  EXPECT_EQ(nilIfEmpty(std::optional<std::vector<int>>{std::vector<int>{}}), std::nullopt);
  EXPECT_EQ(nilIfEmpty(std::optional<std::string>{"a"}), "a");
  EXPECT_EQ(nilIfEmpty(std::optional<std::vector<int>>{std::vector<int>{1}}), std::vector<int>{1});
}

}  // namespace
}  // namespace core
