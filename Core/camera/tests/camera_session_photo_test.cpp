/*
 * Exercises taking a photo from a synthetic camera, from photoCapture() to the decoded picture or
 * the error that reaches the caller. A test sets up a CameraRig, usually asks for the capture
 * before the session starts, and runs a waiting takePhoto() on another thread, because that call
 * blocks until it is answered. Meanwhile the test thread emits frames, stops the session or
 * requests a stop. Since requests, answers and log records come from other threads, the tests poll
 * the output's pending count or the logger before they go on. Two tables cover failures that come
 * before a request is made and the choice of the largest photo size.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Core/camera/camera_session.h"
#include "Core/camera/camera_session_error.h"
#include "Core/camera/tests/camera_test_support.h"
#include "platform/dispatch/cancellation_error.h"
#include "platform/media/capture_error.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using Code = CameraSessionError::Code;
using platform::SyntheticCaptureDevice;
using platform::VideoDimensions;
using testing::CameraRig;
using testing::eventually;

// Tries a cast on each output of the capture session and returns the first photo output. The
// result is null while none is attached, so callers that use it unchecked must have called
// photoCapture() first, which attaches one.
std::shared_ptr<platform::CapturePhotoOutput> photoOutputOf(const CameraRig& rig) {
  for (const auto& output : rig.captureSession->outputs()) {
    if (auto photo = std::dynamic_pointer_cast<platform::CapturePhotoOutput>(output)) return photo;
  }
  return nullptr;
}

// Emits frames until the photo is answered (a request is served by the
// next frame, whenever it is made).
template <class Result>
bool serveFrames(CameraRig& rig, std::future<Result>& answer) {
  const auto deadline = std::chrono::steady_clock::now() + testing::kCameraPatience;
  // The 1 ms wait also paces the frames. A single frame would not do: the request is made on
  // another thread and may not have reached the output when that frame goes out.
  while (answer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    rig.camera->emitVideoFrames(1);
  }
  return true;
}

// A photo taken on a thread of its own. The stop source ends a wait that
// would otherwise hang, so that a failing test still ends.
struct PhotoRequest {
  // Declared before answer because members are initialised in declaration order, and the task
  // started for answer takes its token from here.
  std::stop_source stop;
  std::future<PhotoFrame> answer;

  // launch::async gives the call a thread at once. A deferred task would not run until get(), and
  // wait_for() would never report it ready.
  explicit PhotoRequest(const std::shared_ptr<PhotoCaptureProtocol>& capture)
      : answer(std::async(std::launch::async, [capture, token = stop.get_token()] {
          return capture->takePhoto(token);
        })) {}
  // This body runs before the members are destroyed. The destructor of a future from std::async
  // blocks until its task has ended, so without the stop request a takePhoto() still waiting would
  // hold the test here.
  ~PhotoRequest() { stop.request_stop(); }
};

// A running session with one photo request waiting for a frame.
struct PendingPhotoRig : CameraRig {
  // Filled only once the session runs. As a member of the derived type it is destroyed before the
  // CameraRig base, so the waiting thread has ended by the time the rig stops the session.
  std::unique_ptr<PhotoRequest> request;
  PendingPhotoRig() {
    make();
    const auto capture = session->photoCapture();
    // EXPECT and not ASSERT: the fatal macros contain a return statement, which a constructor does
    // not accept.
    EXPECT_TRUE(startAndWait());
    request = std::make_unique<PhotoRequest>(capture);
    // A count of 1 shows that the other thread has reached the output. Without this wait a test
    // could emit its frame or stop the session before there is a request to answer.
    EXPECT_TRUE(eventually([&] { return photoOutputOf(*this)->pendingRequestCount() == 1; }));
  }
};

// Returns nullopt when the call does not throw, so a comparison with an expected code fails.
// Exceptions of other types, such as CancellationError, pass through.
std::optional<Code> errorCodeOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const CameraSessionError& error) {
    return error.code();
  }
  return std::nullopt;
}

TEST(CameraSessionPhotoTest, APhotoIsTheFramesJPEGDecodedWithItsMetadata) {
  CameraRig rig;
  rig.make();
  const auto capture = rig.session->photoCapture();
  ASSERT_TRUE(rig.startAndWait());
  // These go out before the request and must not serve it; the check on the blue value below
  // relies on that.
  rig.camera->emitVideoFrames(5);
  PhotoRequest request(capture);
  ASSERT_TRUE(serveFrames(rig, request.answer));
  const auto photo = request.answer.get();

  const auto& bitmap = photo.uiImage.cgImage();
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->width(), 640);
  EXPECT_EQ(bitmap->height(), 480);
  // Alpha, red, green, blue: the frame's number is in blue, so the photo is
  // a frame after the five before the request.
  EXPECT_GE(bitmap->row(0)[3] + 2, 5);
  ASSERT_TRUE(photo.uiImage.metadata());
  EXPECT_EQ(photo.uiImage.metadata()->value("tiff:Orientation"), "1");
  EXPECT_EQ(photo.uiImage.metadata()->value("exif:PixelXDimension"), "640");
  EXPECT_EQ(photo.uiImage.metadata()->value("exif:PixelYDimension"), "480");
}

TEST(CameraSessionPhotoTest, AForcedResizeFitsTheTargetAndKeepsTheFilesMetadata) {
  CameraRig rig;
  rig.settings.forcePhotoResize = true;
  // The target is portrait but the frame is 640x480, so the result expected below is the target
  // turned landscape, 320x240, half of each side. The metadata still gives the width before the
  // resize, 640.
  rig.settings.maxPhotoDimensions = platform::Size{240, 320};
  rig.make();
  const auto capture = rig.session->photoCapture();
  ASSERT_TRUE(rig.startAndWait());
  PhotoRequest request(capture);
  ASSERT_TRUE(serveFrames(rig, request.answer));
  const auto photo = request.answer.get();
  EXPECT_EQ(photo.uiImage.cgImage()->width(), 320);
  EXPECT_EQ(photo.uiImage.cgImage()->height(), 240);
  EXPECT_EQ(photo.uiImage.metadata()->value("exif:PixelXDimension"), "640");
}

TEST(CameraSessionPhotoTest, TwoPhotosAtOnceFailTheFirstAndGiveTheSecondAPhoto) {
  CameraRig rig;
  rig.make();
  const auto capture = rig.session->photoCapture();
  ASSERT_TRUE(rig.startAndWait());
  const auto output = photoOutputOf(rig);
  ASSERT_TRUE(output);
  PhotoRequest first(capture);
  // Fixes the order of the two requests. Started together, either thread could reach the output
  // first, and the test could not tell which one is replaced.
  ASSERT_TRUE(eventually([&] { return output->pendingRequestCount() == 1; }));
  PhotoRequest second(capture);
  // Both requests are now with the output and this test has emitted no frame, so what ends the
  // first is the arrival of the second.
  ASSERT_TRUE(eventually([&] { return output->pendingRequestCount() == 2; }));

  // get() has no time limit, so the bounded wait comes first and turns a hang into a failure.
  ASSERT_EQ(first.answer.wait_for(testing::kCameraPatience), std::future_status::ready)
      << "the replaced request must not hang";
  first.stop.request_stop();  // has no effect once answered
  EXPECT_THROW(first.answer.get(), platform::CancellationError);
  ASSERT_TRUE(serveFrames(rig, second.answer));
  EXPECT_EQ(second.answer.get().uiImage.cgImage()->width(), 640);
}

// No frame is emitted here, so the stop token alone ends the wait. It surfaces as a
// CancellationError, not as a CameraSessionError.
TEST(CameraSessionPhotoTest, AStopRequestEndsTheWait) {
  PendingPhotoRig rig;
  rig.request->stop.request_stop();
  EXPECT_THROW(rig.request->answer.get(), platform::CancellationError);
}

struct TakePhotoErrorRow {
  std::string name;
  // Prepares the rig after make(); returns whether the session should run.
  std::function<bool(CameraRig&)> prepare;
  Code expected;
};

class TakePhotoErrorTest : public ::testing::TestWithParam<TakePhotoErrorRow> {};

// takePhoto() runs on the test's own thread and nothing emits frames, so it has to throw before it
// makes a request; a request that got through would be left waiting. The row's preparation runs
// while the session is still stopped, so its changes are in place at the start.
TEST_P(TakePhotoErrorTest, FailsBeforeAskingForAPhoto) {
  const auto& row = GetParam();
  CameraRig rig;
  rig.make();
  if (row.prepare(rig)) {
    ASSERT_TRUE(rig.startAndWait());
  }
  EXPECT_EQ(errorCodeOf([&] { rig.session->takePhoto(); }), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Errors, TakePhotoErrorTest,
                         ::testing::Values(TakePhotoErrorRow{"a session that does not run",
                                                             [](CameraRig& rig) {
                                                               // Attaches the photo output, so that the stopped
                                                               // session is the obstacle left.
                                                               rig.session->photoCapture();
                                                               return false;
                                                             },
                                                             Code::captureSessionNotRunning},
                                           TakePhotoErrorRow{"no photo capture asked for",
                                                             [](CameraRig&) { return true; },
                                                             Code::photoConnectionNotAvailable},
                                           TakePhotoErrorRow{
                                               "a disabled photo connection",
                                               [](CameraRig& rig) {
                                                 rig.session->photoCapture();
                                                 // The connection exists but is disabled, which gives
                                                 // "not active"; the row above, with no photo output
                                                 // attached, gives "not available".
                                                 photoOutputOf(rig)
                                                     ->connection(platform::CaptureMediaType::video)
                                                     ->setEnabled(false);
                                                 return true;
                                               },
                                               Code::photoConnectionIsNotActive},
                                           TakePhotoErrorRow{"a camera that is gone",
                                                             [](CameraRig& rig) {
                                                               rig.session->photoCapture();
                                                               // The session still has to start without the camera,
                                                               // as the test asserts startAndWait(). The lost
                                                               // camera then shows as an inactive connection, with
                                                               // the same code as a disabled one.
                                                               rig.camera->setConnected(false);
                                                               return true;
                                                             },
                                                             Code::photoConnectionIsNotActive}),
                         kit::testing::RowName());

TEST(CameraSessionPhotoTest, AFrameWithoutAPictureFailsWithNoImageData) {
  PendingPhotoRig rig;
  rig.camera->emitVideoFrameWithoutImage();
  EXPECT_EQ(errorCodeOf([&] { rig.request->answer.get(); }), Code::noImageData);
  // The record comes just after the answer.
  ASSERT_TRUE(eventually([&] { return !rig.logger->errorMessages().empty(); }));
  ASSERT_EQ(rig.logger->errorMessages(),
            std::vector<std::string>{"Cannot get image data from captured photo"});
  // There is no underlying exception in this case, so the record carries the message alone. A
  // capture error, tested next, is logged with its exception.
  EXPECT_FALSE(rig.logger->records(Logging::Level::error).front().hasError);
}

TEST(CameraSessionPhotoTest, ACaptureErrorReachesTheCallerUnchanged) {
  PendingPhotoRig rig;
  // Stopping the capture session answers the pending request with an error, without a frame. It
  // arrives as the platform's MediaError, so errorCodeOf() would not catch it and the test needs
  // its own handler.
  rig.captureSession->stopRunning();
  try {
    rig.request->answer.get();
    FAIL() << "a photo came";
  } catch (const platform::MediaError& error) {
    EXPECT_EQ(error.domain(), platform::CaptureError::domain);
    EXPECT_EQ(error.code(), platform::CaptureError::sessionNotRunning);
  }
  // The record comes just after the answer.
  ASSERT_TRUE(eventually([&] { return !rig.logger->errorMessages().empty(); }));
  ASSERT_EQ(rig.logger->errorMessages(),
            std::vector<std::string>{"Did finish processing photo with error"});
  EXPECT_TRUE(rig.logger->records(Logging::Level::error).front().hasError);
}

TEST(CameraSessionPhotoTest, ErrorsNameTheirAnalyticsReason) {
  EXPECT_EQ(CameraSessionError(Code::noImageData).analyticsStateReason(),
            FlowStateReason::Error::invalidImageData);
  for (const auto code : {Code::photoConnectionIsNotActive, Code::photoConnectionNotAvailable,
                          Code::captureSessionNotRunning}) {
    EXPECT_EQ(CameraSessionError(code).analyticsStateReason(),
              FlowStateReason::Error::cameraException);
  }
  // Two separately built errors with the same code compare equal.
  EXPECT_EQ(CameraSessionError(Code::noImageData), CameraSessionError(Code::noImageData));
  EXPECT_STREQ(CameraSessionError(Code::captureSessionNotRunning).what(),
               "CameraSessionError.captureSessionNotRunning");
}

struct PhotoDimensionsRow {
  std::string name;
  // Without a value the target comes from the format: for photo 1440x1920, turned to 1920x1440.
  std::optional<platform::Size> maxPhotoDimensions;
  std::vector<VideoDimensions> candidates;
  VideoDimensions chosen;  // 0x0: none
  std::string message;
};

class PhotoDimensionsTest : public ::testing::TestWithParam<PhotoDimensionsRow> {};

TEST_P(PhotoDimensionsTest, TheCandidateNearestTheTargetBoundsThePhotos) {
  const auto& row = GetParam();
  CameraRig rig;
  rig.settings.format = CameraSettings::Format::photo;
  rig.settings.maxPhotoDimensions = row.maxPhotoDimensions;
  auto format = SyntheticCaptureDevice::videoFormat(1920, 1440, platform::fourCharCode("420f"));
  format.supportedMaxPhotoDimensions = row.candidates;
  SyntheticCaptureDevice::CameraOptions options;
  options.formats = {format};
  // The camera must be replaced before make(), which hands it to the session.
  rig.camera = SyntheticCaptureDevice::camera(options);
  rig.make();
  rig.session->photoCapture();
  // Chosen once: asking again attaches and prepares again, but does not
  // choose again (the output, already attached, is refused with a message).
  rig.session->photoCapture();

  EXPECT_EQ(photoOutputOf(rig)->maxPhotoDimensions(), row.chosen);
  const auto records = rig.logger->records(Logging::Level::info);
  // One info record after two photoCapture() calls shows that the choice was made once; the single
  // error below comes from the second attempt to attach the output.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].message, row.message);
  ASSERT_EQ(rig.logger->errorMessages().size(), 1u);
  // rfind() with position 0 matches only at the start, so this checks the prefix and leaves the
  // rest of the output's description open.
  EXPECT_EQ(rig.logger->errorMessages()[0].rfind(
                "Photo output cannot be added: <CapturePhotoOutput: ", 0),
            0u);
  EXPECT_NE(records[0].function.find("resolvedMaxPhotoDimensions"), std::string::npos);
}

// In the first row the exact match stands in the middle, so neither the first, the last nor the
// largest candidate wins by its place or size. In the tie, 2000x1500 and 1840x1380 both differ
// from 1920x1440 by 80 in width and 60 in height, and the earlier one is kept. A maximum of
// 3000x4000 becomes 4000x3000 before the comparison and so beats 4032x3024. An empty list leaves
// the output at 0x0 and logs a different message.
INSTANTIATE_TEST_SUITE_P(
    Dimensions, PhotoDimensionsTest,
    ::testing::Values(PhotoDimensionsRow{"the format's size is the target",
                                         std::nullopt,
                                         {{4032, 3024}, {1920, 1440}, {3088, 2320}},
                                         {1920, 1440},
                                         "Selected photo dimensions 1920x1440 (target 1920x1440)"},
                      PhotoDimensionsRow{"a tie goes to the first",
                                         std::nullopt,
                                         {{2000, 1500}, {1840, 1380}},
                                         {2000, 1500},
                                         "Selected photo dimensions 2000x1500 (target 1920x1440)"},
                      PhotoDimensionsRow{"a portrait maximum is turned landscape",
                                         platform::Size{3000, 4000},
                                         {{4032, 3024}, {4000, 3000}},
                                         {4000, 3000},
                                         "Selected photo dimensions 4000x3000 (target 4000x3000)"},
                      PhotoDimensionsRow{
                          "no candidate sets no dimensions",
                          std::nullopt,
                          {},
                          {},
                          "No supported photo dimensions for the active device format"}),
    kit::testing::RowName());

TEST(CameraSessionPhotoTest, WithoutACameraThereAreNoPhotoDimensions) {
  CameraRig rig;
  rig.withCamera = false;
  rig.make();
  rig.session->photoCapture();
  const auto messages = rig.logger->messages();
  // The missing camera also makes the set-up log an error about its input, so the message is
  // searched for and not expected to stand alone.
  EXPECT_NE(std::find(messages.begin(), messages.end(),
                      "No supported photo dimensions for the active device format"),
            messages.end());
}

}  // namespace
}  // namespace core
