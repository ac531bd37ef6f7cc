/*
 * Walks the cache home through its fallbacks by changing the environment step by step, then checks
 * the caches folder of the default manager.
 */
#include "platform/files/application_directories.h"

#include <gtest/gtest.h>

#include "platform/environment/tests/scoped_environment.h"
#include "platform/files/file_manager.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(ApplicationDirectoriesTest, CachesFollowTheXDGRules) {
  testing::ScopedEnvironment environment;
  environment.set("XDG_CACHE_HOME", "/xdg/cache");
  environment.set("HOME", "/home/user");
  EXPECT_EQ(userCacheHome(), fs::path("/xdg/cache"));
  // A relative value is invalid and ignored.
  environment.set("XDG_CACHE_HOME", "relative/cache");
  EXPECT_EQ(userCacheHome(), fs::path("/home/user/.cache"));
  environment.set("XDG_CACHE_HOME", std::nullopt);
  EXPECT_EQ(userCacheHome(), fs::path("/home/user/.cache"));
  // XDG_CACHE_HOME is still unset from the step before, so only the temporary directory is left.
  environment.set("HOME", std::nullopt);
  EXPECT_EQ(userCacheHome(), fs::temp_directory_path() / ".cache");
}

TEST(FileManagerTest, TheDefaultCachesAreTheApplicationsFolder) {
  // The reference outlives the returned pointer because defaultManager() keeps the manager in a
  // static.
  const auto& caches = FileManager::defaultManager()->cachesDirectory();
  ASSERT_TRUE(caches);
  // Only the last component is compared, as the base depends on the environment at the manager's
  // first use.
  EXPECT_EQ(caches->filename(), applicationName());
  EXPECT_EQ(FileManager(std::nullopt).cachesDirectory(), std::nullopt);
}

}  // namespace
}  // namespace platform
