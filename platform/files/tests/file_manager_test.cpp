/*
 * Runs FileManager::contents over a table of paths in a temporary folder, comparing first whether
 * anything was read and then the exact bytes.
 */
#include "platform/files/file_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/temporary_directory.h"

namespace platform {
namespace {

TEST(FileManagerContentsTest, ReadsWholeRegularFilesAndNothingElse) {
  kit::testing::TemporaryDirectory folder;
  const auto write = [&](const std::string& name, const std::string& text) {
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // its path is returned.
    std::ofstream(folder.path() / name, std::ios::binary) << text;
    return folder.path() / name;
  };
  // Larger than any single read, with bytes a text reader would mangle.
  std::string large(300000, '\0');
  // The cast keeps the low byte: index 37 gives 259, stored as 3. As 7 is odd, each run of 256
  // indices holds every byte value once.
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7);
  std::filesystem::create_directory(folder.path() / "folder");

  const struct {
    const char* what;
    std::filesystem::path file;
    std::optional<std::string> expected;
  } cases[] = {
      {"a small file", write("small", "font"), "font"},
      {"an empty file", write("empty", ""), ""},
      {"a large binary file", write("large", large), large},
      {"a missing file", folder.path() / "missing", std::nullopt},
      {"a folder", folder.path() / "folder", std::nullopt},
  };
  for (const auto& test : cases) {
    const auto read = FileManager::contents(test.file);
    // A mismatch ends the test here, before the optionals are dereferenced below.
    ASSERT_EQ(read.has_value(), test.expected.has_value()) << test.what;
    if (read) {
      EXPECT_EQ(read->toString(), *test.expected) << test.what;
    }
  }
}

}  // namespace
}  // namespace platform
