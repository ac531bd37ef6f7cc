/*
 * Runs the camera mock against a local HTTP service to check how a list of scripted captures
 * becomes a photo or an error. A test scripts a response, obtains a photo capture from a fresh
 * CameraMock, and calls takePhoto(), which downloads through the real network client. The first
 * entry of the list decides the outcome. The remaining tests cover lists that must fail without a
 * download, the placeholder used when there is no list, and the session itself.
 */
#include "Core/camera/camera_mock.h"

#include <gtest/gtest.h>

#include <string>

#include "Core/camera/camera_session_error.h"
#include "Core/network/tests/network_test_support.h"
#include "platform/http/url_error.h"
#include "platform/media/tests/image_test_support.h"
#include "tests/support/row_name.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace core {
namespace {

using platform::testing::photoBitmap;

// Response bodies are strings; building one from a range keeps zero bytes, which image data may
// contain.
std::string bytesText(const platform::Data& data) {
  return std::string(data.bytes.begin(), data.bytes.end());
}

// The local service serving mock photos, and a camera mock of the kit's own
// network client downloading from it.
class CameraMockTest : public ::testing::Test {
 protected:
  void SetUp() override { service.start(); }
  void TearDown() override {
    // The client is let go while the service is still running, before the service is stopped.
    client.reset();
    service.stop();
  }

  // Needs a running service for its base URL. The result is dereferenced unchecked, so the path
  // must form a valid URL.
  platform::URL url(const std::string& path) const {
    return *platform::URL::fromString(service.baseURL() + path);
  }
  void serve(const std::string& path, int status, std::string body, std::string contentType) {
    sandbox::ScriptedResponse response(status, std::move(body));
    response.contentType = std::move(contentType);
    service.script("GET", path, {response});
  }
  std::shared_ptr<PhotoCaptureProtocol> photoCapture(CaptureMocks mocks) {
    // The mock and its session are temporaries that end with this statement, so the returned
    // object must itself keep whatever it needs to take photos.
    return CameraMock(std::move(mocks), client).session()->photoCapture();
  }

  sandbox::SandboxService service;
  std::shared_ptr<const Networking> client =
      testing::makeNetworkClient(NetworkOperationExecutor::defaultSleeper());
};

TEST_F(CameraMockTest, APhotoMockDeliversTheDownloadedJPEG) {
  // The bitmap is 64 wide and 48 high, but its orientation turns it on its side. Getting 48x64
  // back shows that the orientation survived both encoding and download.
  const auto jpeg = platform::UIImage(photoBitmap(64, 48), 1, platform::UIImage::Orientation::right)
                        .jpegData(0.9);
  serve("/mock/face.jpg", 200, bytesText(*jpeg), "image/jpeg");
  const auto frame = photoCapture({{CaptureMock::photo(url("/mock/face.jpg"))}})->takePhoto();
  EXPECT_EQ(frame.uiImage.size(), (platform::Size{48, 64}));
  EXPECT_EQ(service.requests("/mock/face.jpg").size(), 1U);
}

TEST_F(CameraMockTest, EveryPhotoFollowsTheFirstMock) {
  serve("/mock/a.png", 200, bytesText(*platform::UIImage(photoBitmap(20, 10)).pngData()),
        "image/png");
  // The second entry is an error, so a capture that moved along the list would throw on its second
  // photo.
  const auto capture =
      photoCapture({{CaptureMock::photo(url("/mock/a.png")), CaptureMock::error("never reached")}});
  EXPECT_EQ(capture->takePhoto().uiImage.size(), (platform::Size{20, 10}));
  EXPECT_EQ(capture->takePhoto().uiImage.size(), (platform::Size{20, 10}));
  // Two photos mean two downloads: the picture is not kept between calls. The single scripted
  // response answers both.
  EXPECT_EQ(service.requests("/mock/a.png").size(), 2U);
}

struct NoImageRow {
  std::string name;
  int status;
  std::string body;
  std::string contentType;
};

class CameraMockNoImageTest : public CameraMockTest,
                              public ::testing::WithParamInterface<NoImageRow> {};

// Whatever the status or content type, an answer that does not decode to an image must end in the
// same error code.
TEST_P(CameraMockNoImageTest, FailsWithNoImageData) {
  serve("/mock/photo", GetParam().status, GetParam().body, GetParam().contentType);
  try {
    photoCapture({{CaptureMock::photo(url("/mock/photo"))}})->takePhoto();
    // Reached only when nothing was thrown; without it, a delivered photo would let the test pass.
    FAIL() << "a photo was delivered";
  } catch (const CameraSessionError& error) {
    EXPECT_EQ(error.code(), CameraSessionError::Code::noImageData);
  }
}

// The cut JPEG keeps its first 300 bytes, so it begins like a real image and fails only because
// the rest is absent. The error page shows that a 404 is reported as missing image data, not as a
// network error.
INSTANTIATE_TEST_SUITE_P(
    Answers, CameraMockNoImageTest,
    ::testing::Values(
        NoImageRow{"not an image", 200, "plain text, no picture", "text/plain"},
        NoImageRow{"an error page", 404, "<html><body>Not found</body></html>", "text/html"},
        NoImageRow{"a JPEG cut short", 200,
                   bytesText(*platform::UIImage(photoBitmap(64, 48)).jpegData(0.9)).substr(0, 300),
                   "image/jpeg"},
        NoImageRow{"nothing", 200, "", "image/jpeg"}),
    kit::testing::RowName());

TEST_F(CameraMockTest, ATransportFailureReachesTheCallerUnchanged) {
  // Built before the service stops, since the address comes from it.
  const auto unreachable = url("/mock/face.jpg");
  service.stop();
  try {
    photoCapture({{CaptureMock::photo(unreachable)}})->takePhoto();
    FAIL() << "a photo was delivered";
  } catch (const platform::URLError& error) {
    // The network error keeps its own type and code; it is not turned into a CameraSessionError.
    EXPECT_EQ(error.code(), platform::URLError::Code::cannotConnectToHost);
  }
}

struct ScriptRow {
  std::string name;
  CaptureMocks mocks;
  std::string message;  // empty: noImageData
};

class CameraMockScriptTest : public CameraMockTest,
                             public ::testing::WithParamInterface<ScriptRow> {};

// Two error types are possible: a script with a message fails with CameraMockError, an empty list
// with CameraSessionError.
TEST_P(CameraMockScriptTest, FailsAsTheFirstMockSays) {
  try {
    photoCapture(GetParam().mocks)->takePhoto();
    FAIL() << "a photo was delivered";
  } catch (const CameraMockError& error) {
    EXPECT_EQ(error.text(), GetParam().message);
  } catch (const CameraSessionError& error) {
    // Guards against a row that expects a message but ends in the general error.
    EXPECT_TRUE(GetParam().message.empty());
    EXPECT_EQ(error.code(), CameraSessionError::Code::noImageData);
  }
  EXPECT_TRUE(service.requests().empty()) << "nothing is downloaded";
}

// Test parameters are built outside any fixture, so these cannot use the service's base URL. They
// only have to parse, as no row gets as far as a download.
const platform::URL kPhoto = *platform::URL::fromString("http://127.0.0.1:9/photo.jpg");
const platform::URL kVideo = *platform::URL::fromString("http://127.0.0.1:9/video.mp4");

// In the video row a usable photo follows, yet the capture must still fail: later entries do not
// make up for the first.
INSTANTIATE_TEST_SUITE_P(
    Scripts, CameraMockScriptTest,
    ::testing::Values(
        ScriptRow{"an empty list", CaptureMocks(std::vector<CaptureMock>{}), ""},
        ScriptRow{"a video first",
                  CaptureMocks({CaptureMock::video(kVideo), CaptureMock::photo(kPhoto)}),
                  "Expected photo URL, received video"},
        ScriptRow{"an error first", CaptureMocks({CaptureMock::error("Camera is busy")}),
                  "Camera is busy"}),
    kit::testing::RowName());

// No list at all differs from an empty one: the former gives the 400x300 placeholder, the latter
// fails with noImageData.
TEST_F(CameraMockTest, WithoutAListThePlaceholderIsDelivered) {
  const auto frame = photoCapture(std::nullopt)->takePhoto();
  EXPECT_EQ(frame.uiImage.size(), (platform::Size{400, 300}));
}

TEST_F(CameraMockTest, EachSessionIsNewAndTakesEmptyPhotosItself) {
  const CameraMock camera({{CaptureMock::error("not consulted")}}, client);
  const auto first = camera.session();
  // The first session is still held here, so the second cannot reuse its address and the pointers
  // differ only if the objects do.
  EXPECT_NE(first, camera.session());
  // The session's own takePhoto() consults no mock.
  EXPECT_EQ(first->takePhoto().uiImage.size(), (platform::Size{0, 0}));
  int conflicts = 0;
  first->setOnMicrophoneConflict([&] { ++conflicts; });
  first->onMicrophoneConflict()();
  EXPECT_EQ(conflicts, 1);
  // The concrete type is needed to see that the list and the client were handed on to the session.
  const auto* mock = dynamic_cast<const CameraSessionMock*>(first.get());
  ASSERT_NE(mock, nullptr);
  EXPECT_EQ(mock->mocks->size(), 1U);
  EXPECT_EQ(mock->networkClient, client);
}

}  // namespace
}  // namespace core
