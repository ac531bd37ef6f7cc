// The media callback handler: the integrator's callback once per media,
// two events around it naming the module the media came from, and nothing
// without a callback.

#include "Core/runtime/media_callback_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/runtime/tests/runtime_test_support.h"
#include "public-api/face_photo_media_result.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

// Each media made here has the key "face" and a body of one repeated byte, so the tests vary
// nothing but its length and its file type.
portica::FacePhotoMediaResult mediaOfSize(std::size_t bytes, std::string fileType = "jpeg") {
  return portica::FacePhotoMediaResult(
      "face",
      portica::MediaFile{platform::Data(std::vector<std::uint8_t>(bytes, 7)), std::move(fileType)});
}

// moduleName is what the handler is built with, and expectedModule is what both of its events must
// carry.
struct ModuleNameRow {
  std::string name;
  std::string moduleName;
  std::string expectedModule;
};

class MediaModuleNameTest : public ::testing::TestWithParam<ModuleNameRow> {};

TEST_P(MediaModuleNameTest, NamesTheModuleTheMediaCameFrom) {
  const auto& row = GetParam();
  auto tracker = std::make_shared<testing::RecordingTracker>();
  // The callback does nothing but has to be there: a handler given nullptr sends no events, and
  // the two awaited below would not come.
  MediaCallbackHandler handler(tracker, row.moduleName, [](const portica::MediaResult&) {});
  handler.handleMedia(mediaOfSize(10));
  const auto events = tracker->waitFor(2);
  // Fatal on purpose, because the lines below index the list and a shorter one would be read past
  // its end.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["module"], row.expectedModule);
  EXPECT_EQ(events[1]["module"], row.expectedModule);
}

// The lookup goes by exact spelling, and a name it does not know becomes FacePhoto instead of
// being left out. So "document" gives "Document", while "Document", already in the analytics
// spelling, counts as unknown and gives "FacePhoto".
INSTANTIATE_TEST_SUITE_P(
    Names, MediaModuleNameTest,
    ::testing::Values(ModuleNameRow{"FaceVideo", "faceVideo", "FaceVideo"},
                      ModuleNameRow{"FaceMotion", "faceMotion", "FaceMotion"},
                      ModuleNameRow{"Nfc", "nfc", "NFC"},
                      ModuleNameRow{"Document", "document", "Document"},
                      ModuleNameRow{"ProofOfAddress", "proofOfAddress", "ProofOfAddress"},
                      ModuleNameRow{"CaptureModuleAnalyticsDoesNotName",
                                    "requestFaceBiometricsTelvo", "FacePhoto"},
                      ModuleNameRow{"NoCaptureModule", "selfieStudio", "FacePhoto"},
                      ModuleNameRow{"AnalyticsSpellingIsNoModuleName", "Document", "FacePhoto"}),
    kit::testing::RowName());

struct SizeRow {
  std::string name;
  std::size_t bytes;
  // Kilobytes of 1024 bytes with the remainder dropped.
  int expectedKB;
};

class MediaSizeTest : public ::testing::TestWithParam<SizeRow> {};

TEST_P(MediaSizeTest, ReportsWholeKilobytesRoundedDown) {
  auto tracker = std::make_shared<testing::RecordingTracker>();
  MediaCallbackHandler handler(tracker, "facePhoto", [](const portica::MediaResult&) {});
  // A type other than the default "jpeg" shows that the extension is taken from the media, while
  // "fileType" stays "File" whatever is sent.
  handler.handleMedia(mediaOfSize(GetParam().bytes, "mp4"));
  const auto events = tracker->waitFor(2);
  ASSERT_EQ(events.size(), 2u);
  for (const auto& event : events) {
    // The whole object is compared, so a missing or an extra key fails as well as a wrong size.
    EXPECT_EQ(event["fileInfo"], (nlohmann::json{{"fileType", "File"},
                                                 {"fileExtension", "mp4"},
                                                 {"fileSizeKB", GetParam().expectedKB}}));
  }
}

// The sizes sit on both sides of a step: 1023 bytes give 0, 1024 give 1, and 2047 still give 1,
// where rounding to the nearest would give 2. Empty media is reported like the rest, with size 0.
INSTANTIATE_TEST_SUITE_P(Sizes, MediaSizeTest,
                         ::testing::Values(SizeRow{"Empty", 0, 0}, SizeRow{"JustUnderOne", 1023, 0},
                                           SizeRow{"One", 1024, 1},
                                           SizeRow{"JustUnderTwo", 2047, 1}),
                         kit::testing::RowName());

TEST(MediaCallbackHandlerTest, CallsTheCallbackOnceBetweenAStartedAndACompletedEvent) {
  auto tracker = std::make_shared<testing::RecordingTracker>();
  std::vector<std::string> received;
  std::size_t eventsDuringCallback = 0;
  MediaCallbackHandler handler(tracker, "document", [&](const portica::MediaResult& media) {
    received.push_back(media.key());
    // Waiting inside the callback holds the handler between its two events, so the count taken
    // here is that of the events sent before the call.
    eventsDuringCallback = tracker->waitFor(1).size();
  });
  handler.handleMedia(mediaOfSize(3000));
  // Read without any wait, so the test relies on the callback having run by the time handleMedia()
  // returns.
  EXPECT_EQ(received, std::vector<std::string>{"face"});
  EXPECT_EQ(eventsDuringCallback, 1u) << "the started event leaves before the call";
  auto events = tracker->waitFor(2);
  ASSERT_EQ(events.size(), 2u);
  // The size is 3000 / 1024 = 2.9, cut to 2.
  EXPECT_EQ(events[0], nlohmann::json::parse(
                           R"({"identifier": "MediaCallbackTriggered", "customerFacing": false,
                            "eventType": "Essential", "module": "Document", "status": "Started",
                            "fileInfo": {"fileType": "File", "fileExtension": "jpeg",
                                         "fileSizeKB": 2}})"));
  EXPECT_EQ(events[1]["status"], "Completed");
}

// That nothing was sent cannot be waited for, so a second handler with a callback sends its two
// events afterwards. The module names differ to tell the handlers apart: an event from the first
// would take index 0 and push one of the second's out of place.
TEST(MediaCallbackHandlerTest, WithoutACallbackSendsNoEvent) {
  auto tracker = std::make_shared<testing::RecordingTracker>();
  MediaCallbackHandler handler(tracker, "facePhoto", nullptr);
  handler.handleMedia(mediaOfSize(10));
  // Events leave through the global queue: one sent after ours would follow it.
  MediaCallbackHandler(tracker, "document", [](const portica::MediaResult&) {
  }).handleMedia(mediaOfSize(10));
  const auto events = tracker->waitFor(2);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["module"], "Document");
  EXPECT_EQ(events[1]["module"], "Document");
}

}  // namespace
}  // namespace core
