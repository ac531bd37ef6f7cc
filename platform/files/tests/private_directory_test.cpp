#include "platform/files/private_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/another_user.h"
#include "tests/support/open_descriptors.h"
#include "tests/support/temporary_directory.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using kit::testing::openDescriptors;

void writeText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

std::string textOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PrivateDirectoryTest : public ::testing::Test {
 protected:
  // A folder with the mode, made afresh.
  fs::path folderWithMode(const std::string& name, mode_t mode) const {
    const auto folder = parent.path() / name;
    fs::create_directory(folder);
    ::chmod(folder.c_str(), mode);
    return folder;
  }

  kit::testing::TemporaryDirectory parent;
};

TEST_F(PrivateDirectoryTest, OnlyAFolderOfThisUserThatNoOneElseMayWriteToIsOpened) {
  const auto mine = folderWithMode("mine", 0700);
  fs::create_symlink(mine, parent.path() / "link");
  writeText(parent.path() / "file", "x");
  const auto othersOwn = folderWithMode("others", 0700);
  // Only root may give a folder away.
  const bool givenAway = kit::testing::giveAway(othersOwn);

  // A folder that is opened is private afterwards; one that is refused keeps
  // its mode, and says why when something is there.
  const struct {
    const char* what;
    fs::path path;
    bool opened;
    std::string refusal;
    bool made = true;  // false: the case cannot be made here
  } cases[] = {
      {"a folder only its owner may enter", mine, true, ""},
      {"a folder others may read, as a umask of 022 makes it", folderWithMode("readable", 0755),
       true, ""},
      {"a folder only its group may enter", folderWithMode("group-enter", 0710), true, ""},
      {"a folder anyone may write to", folderWithMode("open", 0777), false,
       "others may write to the folder"},
      {"a folder its group may write to", folderWithMode("group", 0770), false,
       "others may write to the folder"},
      {"a link to a private folder", parent.path() / "link", false, "the folder is a link"},
      {"a file", parent.path() / "file", false, "something other than a folder is in its place"},
      {"nothing", parent.path() / "missing", false, ""},
      {"a folder of another user", othersOwn, false, "the folder belongs to another user",
       givenAway},
  };
  kit::testing::NotMadeWithoutRoot notMade;
  for (const auto& test : cases) {
    if (!test.made) {
      notMade.add(test.what);
      continue;
    }
    struct stat before {};
    ::lstat(test.path.c_str(), &before);
    std::string refusal;

    const auto directory = PrivateDirectory::open(test.path, false, &refusal);

    EXPECT_EQ(directory.has_value(), test.opened) << test.what;
    EXPECT_EQ(refusal, test.refusal) << test.what;
    struct stat after {};
    ::lstat(test.path.c_str(), &after);
    if (directory) {
      EXPECT_EQ(directory->path(), test.path) << test.what;
      EXPECT_EQ(after.st_mode & 07777, 0700u) << test.what;
    } else {
      EXPECT_EQ(after.st_mode, before.st_mode) << test.what;
    }
  }
  if (notMade) GTEST_SKIP() << notMade;
}

TEST_F(PrivateDirectoryTest, AMissingFolderIsMadePrivateWithItsParents) {
  const auto path = parent.path() / "caches" / "application" / "fonts";

  const auto directory = PrivateDirectory::open(path, true);

  ASSERT_TRUE(directory.has_value());
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  // A folder made earlier by someone else is not taken over.
  const auto open = folderWithMode("open", 0777);
  EXPECT_FALSE(PrivateDirectory::open(open, true).has_value());
}

TEST_F(PrivateDirectoryTest, AFolderThatCannotBeMadeSaysWhy) {
  writeText(parent.path() / "file", "x");
  std::string refusal;

  EXPECT_FALSE(PrivateDirectory::open(parent.path() / "file" / "fonts", true, &refusal));

  EXPECT_EQ(refusal, "the folder cannot be made: Not a directory");
}

TEST_F(PrivateDirectoryTest, ReadsOnlyRegularFilesUpToTheGivenSize) {
  const auto folder = folderWithMode("mine", 0700);
  const auto directory = PrivateDirectory::open(folder, false);
  ASSERT_TRUE(directory.has_value());
  writeText(folder / "font", "font bytes");
  ::chmod((folder / "font").c_str(), 0600);
  writeText(parent.path() / "elsewhere", "planted");
  fs::create_symlink(parent.path() / "elsewhere", folder / "link");
  fs::create_directory(folder / "folder");
  // Nothing ever writes to it: a reader that waited for a writer would
  // wait for ever.
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);

  const struct {
    const char* what;
    std::string name;
    std::size_t maximumSize;
    std::optional<std::string> read;
  } cases[] = {
      {"a file", "font", 1024, "font bytes"},
      {"a file of the largest size", "font", 10, "font bytes"},
      {"a larger file", "font", 9, std::nullopt},
      {"a link to a file elsewhere", "link", 1024, std::nullopt},
      {"a FIFO", "fifo", 1024, std::nullopt},
      {"a folder", "folder", 1024, std::nullopt},
      {"nothing", "missing", 1024, std::nullopt},
  };
  for (const auto& test : cases) {
    const auto read = directory->contents(test.name, test.maximumSize);
    ASSERT_EQ(read.has_value(), test.read.has_value()) << test.what;
    if (read) {
      EXPECT_EQ(read->toString(), *test.read) << test.what;
    }
  }
}

// Making the folder private keeps others from adding files, not from
// having added them while it was open to them: only this user's files that
// no one else may write to are read.
TEST_F(PrivateDirectoryTest, ReadsOnlyFilesOfThisUserThatNoOneElseMayWriteTo) {
  const auto folder = folderWithMode("fonts", 0755);
  const auto directory = PrivateDirectory::open(folder, false);
  ASSERT_TRUE(directory.has_value());
  const auto fileWith = [&](const std::string& name, mode_t mode) {
    writeText(folder / name, name);
    ::chmod((folder / name).c_str(), mode);
    return true;
  };

  const struct {
    const char* what;
    std::string name;
    std::function<bool(const std::string&)> make;  // false: cannot be made here
    bool read;
  } cases[] = {
      {"a file only its owner may write to", "own",
       [&](const std::string& name) { return fileWith(name, 0644); }, true},
      {"a file only its owner may read", "private",
       [&](const std::string& name) { return fileWith(name, 0600); }, true},
      {"a file anyone may write to", "anyone",
       [&](const std::string& name) { return fileWith(name, 0666); }, false},
      {"a file its group may write to", "group",
       [&](const std::string& name) { return fileWith(name, 0664); }, false},
      {"a file others but its group may write to", "others",
       [&](const std::string& name) { return fileWith(name, 0646); }, false},
      {"a file of another user that only its owner may write to", "another-user",
       [&](const std::string& name) {
         // Only root may give a file away.
         return fileWith(name, 0644) && kit::testing::giveAway(folder / name);
       },
       false},
  };
  kit::testing::NotMadeWithoutRoot notMade;
  for (const auto& test : cases) {
    if (!test.make(test.name)) {
      notMade.add(test.what);
      continue;
    }
    const auto read = directory->contents(test.name, 1024);
    EXPECT_EQ(read.has_value(), test.read) << test.what;
    if (read) {
      EXPECT_EQ(read->toString(), test.name) << test.what;
    }
  }
  if (notMade) GTEST_SKIP() << notMade;
}

TEST_F(PrivateDirectoryTest, WritesReplaceFilesWholeAndReachTheOpenedFolderWhateverItsPathBecomes) {
  const auto folder = folderWithMode("fonts", 0700);
  const auto directory = PrivateDirectory::open(folder, false);
  ASSERT_TRUE(directory.has_value());
  const std::string bytes = "new font";
  writeText(folder / "font", "an old font, longer");

  EXPECT_EQ(
      directory->write("font", {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}),
      std::nullopt);
  EXPECT_EQ(textOf(folder / "font"), bytes);
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path().filename());
  EXPECT_EQ(files, std::vector<fs::path>{"font"}) << "no temporary file stays";

  // Someone moves the folder away and puts another in its place: the
  // folder that was opened is still the one read.
  fs::rename(folder, parent.path() / "moved");
  fs::create_directory(folder);
  writeText(folder / "font", "planted");
  EXPECT_EQ(directory->contents("font", 1024)->toString(), bytes);

  // A write that cannot land leaves nothing behind and says why.
  fs::create_directory(parent.path() / "moved" / "taken");
  fs::create_directory(parent.path() / "moved" / "taken" / "inside");
  const auto failure = directory->write("taken", {});
  ASSERT_TRUE(failure.has_value());
  EXPECT_FALSE(failure->empty());
  files.clear();
  for (const auto& entry : fs::directory_iterator(parent.path() / "moved")) {
    files.push_back(entry.path().filename());
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<fs::path>{"font", "taken"}));
}

// A kept folder is opened once, and at every later call checked again: a
// folder made open to others, or another one put at its path, is not taken.
TEST_F(PrivateDirectoryTest, AKeptFolderIsTakenAgainOnlyWhileItIsStillPrivateAtItsPath) {
  const struct {
    const char* what;
    std::function<void(const fs::path&)> change;
    bool sameFolder;
    bool opened;
  } cases[] = {
      {"nothing changed", [](const fs::path&) {}, true, true},
      {"made readable by others", [](const fs::path& folder) { ::chmod(folder.c_str(), 0755); },
       false, true},
      {"made writable by others", [](const fs::path& folder) { ::chmod(folder.c_str(), 0775); },
       false, false},
      {"moved away",
       [](const fs::path& folder) { fs::rename(folder, folder.parent_path() / "moved"); }, false,
       true},
      {"removed",
       [](const fs::path& folder) {
         fs::rename(folder, folder.parent_path() / "moved");
         fs::remove_all(folder.parent_path() / "moved");
       },
       false, true},
      {"replaced by a folder others may write to",
       [](const fs::path& folder) {
         fs::rename(folder, folder.parent_path() / "moved");
         fs::create_directory(folder);
         ::chmod(folder.c_str(), 0777);
       },
       false, false},
  };
  for (const auto& test : cases) {
    const auto folder = parent.path() / test.what / "fonts";
    const auto first = PrivateDirectory::openKept(folder, true);
    ASSERT_TRUE(first.has_value()) << test.what;
    ASSERT_EQ(first->write("font", {}), std::nullopt) << test.what;
    // A folder taken again holds no new descriptor; one opened anew does
    // (`first` keeps the old one open).
    const auto descriptors = openDescriptors();
    EXPECT_TRUE(PrivateDirectory::openKept(folder, true).has_value()) << test.what;
    EXPECT_EQ(openDescriptors(), descriptors) << test.what << ": opened once";

    test.change(folder);
    const auto again = PrivateDirectory::openKept(folder, true);

    ASSERT_EQ(again.has_value(), test.opened) << test.what;
    if (!again) continue;
    EXPECT_EQ(openDescriptors() == descriptors, test.sameFolder) << test.what;
    // What is read through it is what the folder at the path holds.
    const std::string bytes = test.what;
    ASSERT_EQ(
        again->write("font", {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}),
        std::nullopt)
        << test.what;
    EXPECT_EQ(textOf(folder / "font"), bytes) << test.what;
  }
}

}  // namespace
}  // namespace platform
