#include "platform/settings/user_defaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <latch>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/environment/process_info.h"
#include "platform/environment/tests/scoped_environment.h"
#include "tests/support/row_name.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class UserDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory = fs::temp_directory_path() /
                ("user-defaults-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(directory);
    fs::create_directories(directory);
    file = directory / "app" / "user-defaults.json";
  }
  void TearDown() override { fs::remove_all(directory); }

  std::string fileText() const {
    std::ifstream stream(file);
    return {std::istreambuf_iterator<char>(stream), {}};
  }

  fs::path directory;
  fs::path file;
};

TEST_F(UserDefaultsTest, ValuesSurviveInTheFile) {
  {
    UserDefaults defaults(file);
    EXPECT_TRUE(defaults.set("flag", true));
    EXPECT_TRUE(defaults.set("count", 3));
    EXPECT_TRUE(defaults.set("big", std::int64_t{1} << 40));
    EXPECT_TRUE(defaults.set("renewal", 1712.25));
    EXPECT_TRUE(defaults.set("session", "F00D"));
    EXPECT_TRUE(defaults.set("blob", Data::fromString("{\"a\":1}")));
  }
  UserDefaults reopened(file);
  EXPECT_EQ(reopened.value<bool>("flag"), true);
  EXPECT_EQ(reopened.value<int>("count"), 3);
  EXPECT_EQ(reopened.value<std::int64_t>("big"), std::int64_t{1} << 40);
  EXPECT_EQ(reopened.value<double>("renewal"), 1712.25);
  EXPECT_EQ(reopened.value<std::string>("session"), "F00D");
  EXPECT_EQ(reopened.value<Data>("blob"), Data::fromString("{\"a\":1}"));
  EXPECT_EQ(reopened.value<std::string>("missing"), std::nullopt);
  EXPECT_FALSE(reopened.contains("missing"));
}

struct ConversionCase {
  std::string name;
  std::function<void(UserDefaults&)> store;
  std::function<bool(const UserDefaults&)> readsAsStored;
};

class UserDefaultsConversionTest : public UserDefaultsTest,
                                   public ::testing::WithParamInterface<ConversionCase> {};

// An entry read as another kind gives nothing, so the caller's default applies.
TEST_P(UserDefaultsConversionTest, ReadsOnlyMatchingKinds) {
  UserDefaults defaults(file);
  GetParam().store(defaults);
  EXPECT_TRUE(GetParam().readsAsStored(defaults));
}

const auto key = std::string("entry");

INSTANTIATE_TEST_SUITE_P(
    Kinds, UserDefaultsConversionTest,
    ::testing::Values(
        ConversionCase{"StringIsNotADouble", [](auto& d) { d.set(key, "12.5"); },
                       [](const auto& d) { return !d.template value<double>(key); }},
        ConversionCase{"BooleanIsNotANumber", [](auto& d) { d.set(key, true); },
                       [](const auto& d) {
                         return !d.template value<double>(key) && !d.template value<int>(key);
                       }},
        ConversionCase{"NumberIsNotABoolean", [](auto& d) { d.set(key, 1); },
                       [](const auto& d) { return !d.template value<bool>(key); }},
        ConversionCase{"IntegerReadsAsDouble", [](auto& d) { d.set(key, 7); },
                       [](const auto& d) { return d.template value<double>(key) == 7.0; }},
        ConversionCase{"IntegralDoubleReadsAsInteger", [](auto& d) { d.set(key, 2.0); },
                       [](const auto& d) { return d.template value<int>(key) == 2; }},
        ConversionCase{"FractionIsNotAnInteger", [](auto& d) { d.set(key, 2.5); },
                       [](const auto& d) { return !d.template value<std::int64_t>(key); }},
        ConversionCase{"TooBigForInt", [](auto& d) { d.set(key, std::int64_t{1} << 40); },
                       [](const auto& d) { return !d.template value<int>(key); }},
        ConversionCase{"DataIsNotAString", [](auto& d) { d.set(key, Data::fromString("x")); },
                       [](const auto& d) { return !d.template value<std::string>(key); }},
        ConversionCase{"StringIsNotData", [](auto& d) { d.set(key, "eA=="); },
                       [](const auto& d) { return !d.template value<Data>(key); }}),
    kit::testing::RowName());

TEST_F(UserDefaultsTest, AnUnreadableFileStartsEmptyAndIsReplacedOnWrite) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "{not json";
  UserDefaults defaults(file);
  EXPECT_FALSE(defaults.contains("anything"));
  EXPECT_TRUE(defaults.set("key", "value"));
  EXPECT_EQ(nlohmann::json::parse(fileText()), nlohmann::json({{"key", "value"}}));
}

TEST_F(UserDefaultsTest, RemovingAnEntryRemovesItFromTheFile) {
  UserDefaults defaults(file);
  defaults.set("keep", 1);
  defaults.set("drop", 2);
  EXPECT_TRUE(defaults.removeObject("drop"));
  EXPECT_FALSE(defaults.contains("drop"));
  EXPECT_EQ(UserDefaults(file).value<int>("drop"), std::nullopt);
  EXPECT_EQ(UserDefaults(file).value<int>("keep"), 1);
}

TEST_F(UserDefaultsTest, AnUnwritableLocationReportsFailureButKeepsTheValue) {
  std::ofstream(directory / "blocker") << "a file where a folder should be";
  UserDefaults defaults(directory / "blocker" / "user-defaults.json");
  EXPECT_FALSE(defaults.set("key", "value"));
  EXPECT_EQ(defaults.value<std::string>("key"), "value");
}

TEST_F(UserDefaultsTest, NonFiniteNumbersAreRefused) {
  UserDefaults defaults(file);
  EXPECT_FALSE(defaults.set("nan", std::nan("")));
  EXPECT_FALSE(defaults.set("inf", std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(defaults.contains("nan"));
}

TEST_F(UserDefaultsTest, ConcurrentWritersLoseNothingAndReadersSeeWholeFiles) {
  UserDefaults defaults(file);
  defaults.set("seed", 0);
  constexpr int kWriters = 4;
  constexpr int kWrites = 25;
  std::atomic<bool> writing = true;
  std::atomic<int> brokenReads = 0;
  std::jthread reader([&] {
    while (writing) {
      std::ifstream stream(file);
      auto document = nlohmann::json::parse(stream, nullptr, false);
      if (document.is_discarded() || !document.is_object()) ++brokenReads;
    }
  });
  {
    std::latch start(kWriters);
    std::vector<std::jthread> writers;
    for (int w = 0; w < kWriters; ++w) {
      writers.emplace_back([&, w] {
        start.arrive_and_wait();
        for (int i = 0; i < kWrites; ++i) {
          defaults.set("w" + std::to_string(w) + "-" + std::to_string(i), i);
        }
      });
    }
  }
  writing = false;
  reader.join();
  EXPECT_EQ(brokenReads, 0);
  UserDefaults reopened(file);
  for (int w = 0; w < kWriters; ++w) {
    for (int i = 0; i < kWrites; ++i) {
      EXPECT_EQ(reopened.value<int>("w" + std::to_string(w) + "-" + std::to_string(i)), i);
    }
  }
  // Only the store itself is left: no temporary files.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(file.parent_path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(UserDefaultsTest, TheStandardStoreFollowsTheConfiguredDirectory) {
  UserDefaults::setStandardDirectory(directory / "standard");
  auto standard = UserDefaults::standard();
  EXPECT_EQ(standard->file(), directory / "standard" / "user-defaults.json");
  EXPECT_EQ(UserDefaults::standard(), standard);
  standard->set("key", "value");
  EXPECT_TRUE(fs::exists(directory / "standard" / "user-defaults.json"));
  UserDefaults::setStandardDirectory(std::nullopt);
  EXPECT_NE(UserDefaults::standard()->file(), standard->file());
}

TEST_F(UserDefaultsTest, TheUsualDirectoryIsTheXdgConfigFolderOfTheApplication) {
  testing::ScopedEnvironment environment;
  environment.set("KIT_MAIN_BUNDLE_PATH", (directory / "no-bundle").string());
  environment.set("XDG_CONFIG_HOME", (directory / "xdg").string());
  environment.set("HOME", (directory / "home").string());
  const auto application = ProcessInfo::processName();
  EXPECT_EQ(UserDefaults::standardDirectory(), directory / "xdg" / application);
  // A relative XDG_CONFIG_HOME is invalid and ignored.
  environment.set("XDG_CONFIG_HOME", "relative/config");
  EXPECT_EQ(UserDefaults::standardDirectory(), directory / "home" / ".config" / application);
  environment.set("XDG_CONFIG_HOME", std::nullopt);
  EXPECT_EQ(UserDefaults::standardDirectory(), directory / "home" / ".config" / application);
}

TEST_F(UserDefaultsTest, TheApplicationIsNamedByItsBundleIdentifierWhenUsable) {
  testing::ScopedEnvironment environment;
  const auto bundle = directory / "bundle";
  fs::create_directories(bundle);
  environment.set("KIT_MAIN_BUNDLE_PATH", bundle.string());
  environment.set("XDG_CONFIG_HOME", (directory / "xdg").string());
  std::ofstream(bundle / "Info.json") << R"({"CFBundleIdentifier": "com.example.host"})";
  EXPECT_EQ(UserDefaults::standardDirectory(), directory / "xdg" / "com.example.host");
  // An identifier that would leave the config folder is not used as a path.
  std::ofstream(bundle / "Info.json") << R"({"CFBundleIdentifier": "../escape"})";
  EXPECT_EQ(UserDefaults::standardDirectory(), directory / "xdg" / ProcessInfo::processName());
}

}  // namespace
}  // namespace platform
