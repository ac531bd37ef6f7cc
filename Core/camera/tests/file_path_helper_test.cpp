/*
 * Checks where captured media is kept, how leftovers are removed and how videos are named. The
 * folder tests work on real directories: the helper gets a file manager whose caches lie inside a
 * temporary folder, and a sibling directory stands for everything beyond its reach. Symbolic links
 * lead from the media folder to that sibling, so a removal or a permission change that follows a
 * link shows up there. The naming tests need no files, just a date and a fixed time zone.
 */
#include "Core/camera/file_path_helper.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/row_name.h"
#include "tests/support/temporary_directory.h"

namespace core {
namespace {

namespace fs = std::filesystem;

class FilePathHelperTest : public ::testing::Test {
 protected:
  // These functions build paths and create nothing, so a test starts without a caches directory
  // and makes what its case needs.
  fs::path caches() const { return folder.path() / "caches"; }
  fs::path captureMedia() const { return caches() / "com.pralix.sdk.capture-media"; }
  fs::path outside() const { return folder.path() / "outside"; }
  // Builds a new helper at each call, so what carries over between two calls is the state on disk.
  FilePathHelper helper() const {
    return FilePathHelper(std::make_shared<const platform::FileManager>(caches()));
  }
  // The temporary stream is closed at the end of the statement, so the bytes are written on
  // return. The parent directory must exist already, as a stream creates no directories.
  static void write(const fs::path& file) { std::ofstream(file) << "bytes"; }
  // Follows links, so a link reports the mode of its target. The mask drops the set-id and sticky
  // bits, which a new directory may inherit from its parent.
  static fs::perms permissions(const fs::path& path) {
    return fs::status(path).permissions() & fs::perms::all;
  }

  kit::testing::TemporaryDirectory folder;
};

TEST_F(FilePathHelperTest, TheFolderIsMadeInTheCachesForTheUserAlone) {
  const auto first = helper().captureMediaDirectory();
  ASSERT_EQ(first, captureMedia());
  EXPECT_TRUE(fs::is_directory(captureMedia()));
  EXPECT_EQ(permissions(captureMedia()), fs::perms::owner_all);
  // A second call finds it and gives the same place.
  EXPECT_EQ(helper().captureMediaDirectory(), first);
}

TEST_F(FilePathHelperTest, AFolderLeftOpenToOthersIsClosedAgain) {
  fs::create_directories(captureMedia());
  // Set explicitly, because the mode of a newly created directory depends on the umask of the
  // process.
  fs::permissions(captureMedia(), fs::perms::all);
  ASSERT_EQ(helper().captureMediaDirectory(), captureMedia());
  EXPECT_EQ(permissions(captureMedia()), fs::perms::owner_all);
}

TEST_F(FilePathHelperTest, WithoutUsableCachesThereIsNoFolder) {
  EXPECT_EQ(FilePathHelper(std::make_shared<const platform::FileManager>(std::nullopt))
                .captureMediaDirectory(),
            std::nullopt);
  // Caches that cannot hold a folder: a file stands in their place.
  write(caches());
  EXPECT_EQ(helper().captureMediaDirectory(), std::nullopt);
}

TEST_F(FilePathHelperTest, ALinkInTheFolderPlaceIsNeverWrittenThrough) {
  fs::create_directories(caches());
  fs::create_directories(outside());
  fs::create_directory_symlink(outside(), captureMedia());
  EXPECT_EQ(helper().captureMediaDirectory(), std::nullopt);
  // Setting the mode through the link would have left 0700 on the outside directory.
  EXPECT_NE(permissions(outside()), fs::perms::owner_all);
}

TEST_F(FilePathHelperTest, RemovalEmptiesTheFolderAndKeepsIt) {
  // A directory with content must be removed from the inside out, and a name with a leading dot
  // must not be passed over.
  fs::create_directories(captureMedia() / "nested" / "deeper");
  write(captureMedia() / "vid2024.05.01-10.20.30.45_id0.mp4");
  write(captureMedia() / "nested" / "deeper" / "old.mp4");
  write(captureMedia() / ".hidden");
  helper().removeOrphanedCaptureMedia();
  EXPECT_TRUE(fs::is_directory(captureMedia()));
  EXPECT_TRUE(fs::is_empty(captureMedia()));
}

TEST_F(FilePathHelperTest, RemovalWithoutAFolderCreatesNothing) {
  helper().removeOrphanedCaptureMedia();
  // Removal must not create the caches directory on its way to looking for the media folder.
  EXPECT_FALSE(fs::exists(caches()));
  FilePathHelper(std::make_shared<const platform::FileManager>(std::nullopt))
      .removeOrphanedCaptureMedia();
  fs::create_directories(captureMedia());
  helper().removeOrphanedCaptureMedia();
  EXPECT_TRUE(fs::is_empty(captureMedia()));
}

TEST_F(FilePathHelperTest, RemovalNeverFollowsALinkOutOfTheFolder) {
  fs::create_directories(outside() / "photos");
  write(outside() / "keep.txt");
  write(outside() / "photos" / "keep.jpg");
  fs::create_directories(captureMedia());
  fs::create_directory_symlink(outside() / "photos", captureMedia() / "linked-folder");
  fs::create_symlink(outside() / "keep.txt", captureMedia() / "linked-file");
  helper().removeOrphanedCaptureMedia();
  EXPECT_TRUE(fs::is_empty(captureMedia()));
  EXPECT_TRUE(fs::exists(outside() / "keep.txt"));
  EXPECT_TRUE(fs::exists(outside() / "photos" / "keep.jpg"));
}

TEST_F(FilePathHelperTest, RemovalTakesALinkInTheFolderPlaceAndNotWhatItNames) {
  fs::create_directories(caches());
  fs::create_directories(outside());
  write(outside() / "keep.txt");
  fs::create_directory_symlink(outside(), captureMedia());
  helper().removeOrphanedCaptureMedia();
  // symlink_status looks at the entry itself, so a link left behind would count even if its target
  // were gone.
  EXPECT_FALSE(fs::exists(fs::symlink_status(captureMedia())));
  EXPECT_TRUE(fs::exists(outside() / "keep.txt"));
  // The next recording gets a real folder.
  EXPECT_EQ(helper().captureMediaDirectory(), captureMedia());
  // Without symlink_status a link to a directory would pass as a directory too.
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(captureMedia())));
}

struct VideoNameRow {
  std::string name;
  double secondsSince1970;
  std::optional<char> cameraId;
  std::string expected;
};

class VideoFileNameTest : public ::testing::TestWithParam<VideoNameRow> {};

TEST_P(VideoFileNameTest, NamesTheFileByDateAndCamera) {
  const auto& row = GetParam();
  // Takes the pattern of the shared formatter but a zone two hours ahead of UTC, so the expected
  // names do not depend on the machine's zone.
  const platform::DateFormatter formatter(videoNameDateFormatter().pattern(),
                                          platform::TimeZone::fixed(2 * 3600));
  EXPECT_EQ(
      videoFileName(formatter, platform::Date::fromTimeIntervalSince1970(row.secondsSince1970),
                    row.cameraId),
      row.expected);
}

// 1714558830 is 10:20:30 UTC on 1 May 2024, hence 12:20:30 in the name. The fraction .456 gives 45
// and not 46: hundredths are cut, not rounded.
INSTANTIATE_TEST_SUITE_P(
    Names, VideoFileNameTest,
    ::testing::Values(VideoNameRow{"without camera the id is 0", 1714558830.456, std::nullopt,
                                   "vid2024.05.01-12.20.30.45_id0.mp4"},
                      VideoNameRow{"the camera id follows id", 1714558830.456, '1',
                                   "vid2024.05.01-12.20.30.45_id1.mp4"},
                      VideoNameRow{"late evening on the 24 hour clock", 1714600799.994, '2',
                                   "vid2024.05.01-23.59.59.99_id2.mp4"}),
    kit::testing::RowName());

TEST(VideoNameDateFormatterTest, OneFormatterOfHundredthsServesTheProcess) {
  // Equal addresses show that one object is reused, not two equal ones built.
  EXPECT_EQ(&videoNameDateFormatter(), &videoNameDateFormatter());
  EXPECT_EQ(videoNameDateFormatter().pattern(), "yyyy.MM.dd-HH.mm.ss.SS");
}

}  // namespace
}  // namespace core
