#include "platform/files/application_directories.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/environment/tests/scoped_environment.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class ApplicationDirectoriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("directories-test-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "app");
    // A main bundle without a manifest: the executable's name is the name.
    environment.set("KIT_MAIN_BUNDLE_PATH", (root / "app").string());
  }
  void TearDown() override {
    setDocumentsDirectory(std::nullopt);
    fs::remove_all(root);
  }

  fs::path root;
  testing::ScopedEnvironment environment;
};

TEST_F(ApplicationDirectoriesTest, DocumentsLiveUnderTheDataHomeAndTheApplicationsName) {
  environment.set("XDG_DATA_HOME", (root / "data").string());
  const auto documents = documentsDirectory();
  ASSERT_TRUE(documents.has_value());
  EXPECT_EQ(*documents, root / "data" / applicationName() / "Documents");
  EXPECT_TRUE(fs::is_directory(*documents));
}

TEST_F(ApplicationDirectoriesTest, ARelativeDataHomeIsIgnored) {
  environment.set("XDG_DATA_HOME", "relative/data");
  environment.set("HOME", (root / "home").string());
  EXPECT_EQ(dataHome(), root / "home" / ".local" / "share");
  EXPECT_EQ(documentsDirectory(),
            root / "home" / ".local" / "share" / applicationName() / "Documents");
}

TEST_F(ApplicationDirectoriesTest, WithoutAHomeThereIsNoDocumentsFolder) {
  environment.set("XDG_DATA_HOME", std::nullopt);
  environment.set("HOME", std::nullopt);
  EXPECT_EQ(documentsDirectory(), std::nullopt);
}

TEST_F(ApplicationDirectoriesTest, TheDocumentsFolderCanBeMoved) {
  setDocumentsDirectory(root / "moved");
  EXPECT_EQ(documentsDirectory(), root / "moved");
  setDocumentsDirectory(std::nullopt);
  environment.set("XDG_DATA_HOME", (root / "data").string());
  EXPECT_EQ(documentsDirectory(), root / "data" / applicationName() / "Documents");
}

TEST_F(ApplicationDirectoriesTest, TheNameIsTheBundleIdentifierWhenItIsOnePathComponent) {
  std::ofstream(root / "app" / "Info.json") << R"({"CFBundleIdentifier": "com.example.host"})";
  EXPECT_EQ(applicationName(), "com.example.host");
  std::ofstream(root / "app" / "Info.json") << R"({"CFBundleIdentifier": "../escape"})";
  EXPECT_NE(applicationName(), "../escape");
}

}  // namespace
}  // namespace platform
