/*
 * Checks the camera status against made-up device folders, and the thread on which requests
 * answer. Each parameter row fills a temporary folder with entries that open for writing and
 * entries that do not, then compares the status read from it. The request test needs no devices:
 * it passes results out of the completions through promises and compares thread ids.
 */
#include "platform/privacy/authorization.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "tests/support/row_name.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// One device folder and the video status expected of it. For example, folders "video0" and
// "video12" with no files give denied, as both names count and neither opens; adding a file
// "video1" gives authorized.
struct CameraRow {
  std::string name;
  std::vector<std::string> folders;  // entries that cannot be opened for writing
  std::vector<std::string> files;    // entries that can
  AuthorizationStatus expected;
};

class CameraAuthorizationTest : public ::testing::TestWithParam<CameraRow> {
 protected:
  void SetUp() override {
    // The process id and the row name keep test processes and rows that run side by side out of
    // each other's folders.
    devices = fs::temp_directory_path() / ("authorization-test-" + std::to_string(::getpid()) +
                                           "-" + kit::testing::testName(GetParam().name));
    // Clears what an interrupted run with the same process id may have left, since a stray entry
    // could change the status.
    fs::remove_all(devices);
    fs::create_directories(devices);
  }
  void TearDown() override { fs::remove_all(devices); }
  fs::path devices;
};

TEST_P(CameraAuthorizationTest, IsDeniedOnlyWhenNoVideoDeviceOpens) {
  for (const auto& name : GetParam().folders) fs::create_directories(devices / name);
  // An empty file is enough, because the status depends on opening the entry and not on reading
  // it.
  for (const auto& name : GetParam().files) std::ofstream(devices / name) << "";
  const SystemCaptureDeviceAuthorization authorization(devices);
  EXPECT_EQ(authorization.authorizationStatus(AuthorizationMediaType::video), GetParam().expected);
  // The microphone's answer must stay the same whatever the folder holds.
  EXPECT_EQ(authorization.authorizationStatus(AuthorizationMediaType::audio),
            AuthorizationStatus::authorized);
}

// A folder never opens for writing, even for the superuser.
INSTANTIATE_TEST_SUITE_P(
    Devices, CameraAuthorizationTest,
    ::testing::Values(
        CameraRow{"NoVideoDevices", {}, {"null", "video"}, AuthorizationStatus::authorized},
        CameraRow{"NoneOpens", {"video0", "video12"}, {}, AuthorizationStatus::denied},
        CameraRow{"OneOpens", {"video0"}, {"video1"}, AuthorizationStatus::authorized},
        CameraRow{"OtherNamesDoNotCount",
                  {"video0"},
                  {"videoX", "video1a", "xvideo1"},
                  AuthorizationStatus::denied}),
    kit::testing::RowName());

TEST(AuthorizationRequestTest, RequestsAnswerAsTheStatusReadsOnAnotherThread) {
  // A folder that does not exist holds no video devices, so the status is authorized and the
  // request must be granted.
  const SystemCaptureDeviceAuthorization camera(fs::temp_directory_path() /
                                                "no-such-device-folder");
  std::promise<std::pair<bool, std::thread::id>> video;
  camera.requestAccess(AuthorizationMediaType::video, [&](bool granted) {
    video.set_value({granted, std::this_thread::get_id()});
  });
  // Waiting here also keeps `video` alive until the completion, which captures it by reference,
  // has set its value.
  const auto [granted, thread] = video.get_future().get();
  EXPECT_TRUE(granted);
  EXPECT_NE(thread, std::this_thread::get_id());

  const SystemPhotoLibraryAuthorization photos;
  EXPECT_EQ(photos.authorizationStatus(), AuthorizationStatus::restricted);
  std::promise<std::pair<AuthorizationStatus, std::thread::id>> library;
  photos.requestAuthorization([&](AuthorizationStatus status) {
    library.set_value({status, std::this_thread::get_id()});
  });
  // The photo library takes the same path, but its completion receives the status instead of a
  // bool.
  const auto [status, libraryThread] = library.get_future().get();
  EXPECT_EQ(status, AuthorizationStatus::restricted);
  EXPECT_NE(libraryThread, std::this_thread::get_id());
}

}  // namespace
}  // namespace platform
