/*
 * Checks where the documents folder lands for different environments and with an override. Each
 * test gets an empty root of its own, and the paths that are expected to exist lie below it, since
 * documentsDirectory() creates what it returns.
 */
#include "platform/files/documents_directory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/environment/tests/scoped_environment.h"
#include "platform/files/application_directories.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class DocumentsDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart; the removal below clears
    // what an earlier run under the same id left.
    root = fs::temp_directory_path() / ("documents-test-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override {
    // The override belongs to the process and would reach the next test. The variables come back
    // later, when the fixture is destroyed.
    setDocumentsDirectory(std::nullopt);
    fs::remove_all(root);
  }

  fs::path root;
  testing::ScopedEnvironment environment;
};

TEST_F(DocumentsDirectoryTest, LivesUnderTheDataHomeAndTheApplicationsName) {
  environment.set("XDG_DATA_HOME", (root / "data").string());
  const auto documents = documentsDirectory();
  ASSERT_TRUE(documents.has_value());
  EXPECT_EQ(*documents, root / "data" / applicationName() / "Documents");
  EXPECT_TRUE(fs::is_directory(*documents));
}

TEST_F(DocumentsDirectoryTest, ARelativeDataHomeIsIgnored) {
  environment.set("XDG_DATA_HOME", "relative/data");
  environment.set("HOME", (root / "home").string());
  EXPECT_EQ(documentsDirectory(),
            root / "home" / ".local" / "share" / applicationName() / "Documents");
}

TEST_F(DocumentsDirectoryTest, WithoutAHomeThereIsNone) {
  environment.set("XDG_DATA_HOME", std::nullopt);
  environment.set("HOME", std::nullopt);
  EXPECT_EQ(documentsDirectory(), std::nullopt);
}

TEST_F(DocumentsDirectoryTest, CanBeMoved) {
  // An override is taken as it is, with neither the application's name nor "Documents" appended.
  setDocumentsDirectory(root / "moved");
  EXPECT_EQ(documentsDirectory(), root / "moved");
  setDocumentsDirectory(std::nullopt);
  environment.set("XDG_DATA_HOME", (root / "data").string());
  EXPECT_EQ(documentsDirectory(), root / "data" / applicationName() / "Documents");
}

}  // namespace
}  // namespace platform
