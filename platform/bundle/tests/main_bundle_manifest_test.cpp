// A program of its own, alone in its build folder: the manifest it writes
// beside its executable reaches no other test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/bundle/bundle.h"
#include "platform/environment/process_info.h"
#include "platform/environment/tests/scoped_environment.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(MainBundleManifest, IsReadOnceBesideTheExecutableAndAfreshWhereTheVariableNamesIt) {
  testing::ScopedEnvironment environment;
  environment.set("KIT_MAIN_BUNDLE_PATH", std::nullopt);
  const fs::path folder = ProcessInfo::executablePath().parent_path();
  const fs::path manifest = folder / "Info.json";
  std::ofstream(manifest) << R"({"CFBundleIdentifier": "com.example.first"})";
  EXPECT_EQ(Bundle::main().bundleIdentifier(), "com.example.first");

  // Installed with the program: a change while it runs is not seen.
  std::ofstream(manifest) << R"({"CFBundleIdentifier": "com.example.second"})";
  EXPECT_EQ(Bundle::main().bundleIdentifier(), "com.example.first");
  EXPECT_TRUE(Bundle::main().hasInfoDictionary());

  // The same folder named through the variable is read on every call.
  environment.set("KIT_MAIN_BUNDLE_PATH", folder.string());
  EXPECT_EQ(Bundle::main().bundleIdentifier(), "com.example.second");
  fs::remove(manifest);
}

}  // namespace
}  // namespace platform
