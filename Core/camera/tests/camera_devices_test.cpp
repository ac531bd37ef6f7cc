/*
 * Checks how capture devices are chosen, configured and wired into a session, using synthetic
 * devices in place of hardware. The tests go from single steps (format choice, zoom, device
 * discovery, input building) through the session manager to the whole Camera. Tests of discovery
 * register their devices in a ScopedCaptureDevices object, which must stay alive while the
 * builders run. Most tests keep a pointer to the device, so that they can inspect what the code
 * did to it.
 */
#include <gtest/gtest.h>

#include "Core/camera/camera.h"
#include "Core/camera/capture_device_builders.h"
#include "Core/camera/device_capturable.h"
#include "Core/camera/session_capturable_manager.h"
#include "Core/camera/tests/camera_test_support.h"
#include "platform/media/media_error.h"
#include "tests/support/row_name.h"
#include "tests/support/scoped_capture_devices.h"

namespace core {
namespace {

using kit::testing::ScopedCaptureDevices;
using platform::CaptureDevicePosition;
using platform::CaptureDeviceType;
using platform::SyntheticCaptureDevice;

// Builds a full-range 1920x1440 format supporting 1 to frameRate frames per second. A range is
// given in frame durations, so the highest rate comes first as the shortest one: 60 becomes 1/60
// s, with 1 s as the longest. The differing rates let a test tell two otherwise equal formats
// apart.
platform::CaptureDeviceFormat full(bool binned, int frameRate = 30) {
  auto format =
      SyntheticCaptureDevice::videoFormat(1920, 1440, platform::fourCharCode("420f"), binned);
  format.videoSupportedFrameRateRanges = {platform::FrameRateRange::between(
      platform::MediaTime::make(1, frameRate), platform::MediaTime::make(1, 1))};
  return format;
}

TEST(Hd1920x1440FormatTest, PrefersTheFirstUnbinnedFullRangeFormat) {
  const auto videoRange = SyntheticCaptureDevice::videoFormat(1920, 1440);
  // The unbinned format wins although it is second in the list.
  EXPECT_EQ(hd1920x1440Format({full(true, 30), full(false, 60)}), full(false, 60));
  // With binned formats alone, the first is taken: the 30 fps one, even though the other is
  // faster.
  EXPECT_EQ(hd1920x1440Format({full(true, 30), full(true, 60)}), full(true, 30));
  EXPECT_EQ(hd1920x1440Format({videoRange}), std::nullopt) << "video range is not taken";
  EXPECT_EQ(hd1920x1440Format({SyntheticCaptureDevice::videoFormat(1920, 1080)}), std::nullopt);
}

// The factor goes in as a float and comes back as a double. The values used, such as 1.5, are
// exact in binary, so the test can compare for equality.
struct ZoomRow {
  std::string name;
  float factor;
  double expected;
};

class ZoomTest : public ::testing::TestWithParam<ZoomRow> {};

// The synthetic formats zoom beyond 2 only by enlarging pixels.
TEST_P(ZoomTest, ClampsToOneAndTheUpscaleThreshold) {
  auto camera = SyntheticCaptureDevice::camera();
  setVideoZoomFactor(*camera, GetParam().factor);
  EXPECT_EQ(camera->videoZoomFactor(), GetParam().expected);
  // The lock taken to change the zoom must be given back on the normal path too.
  EXPECT_FALSE(camera->isLockedForConfiguration());
}

// One row for each side of the clamp and one inside it: 0.5 rises to 1, 3.5 falls to the threshold
// of 2, and 1.5 passes unchanged.
INSTANTIATE_TEST_SUITE_P(Factors, ZoomTest,
                         ::testing::Values(ZoomRow{"below one", 0.5f, 1.0},
                                           ZoomRow{"above the threshold", 3.5f, 2.0},
                                           ZoomRow{"within", 1.5f, 1.5}),
                         kit::testing::RowName());

// With the lock refused, the zoom must not be touched, so the factor stays at its initial 1.0.
TEST(ZoomEdgeTest, ARefusedLockIsRethrownAndChangesNothing) {
  auto camera = SyntheticCaptureDevice::camera();
  camera->setRefusesLock(true);
  EXPECT_THROW(setVideoZoomFactor(*camera, 1.5f), platform::MediaError);
  EXPECT_EQ(camera->videoZoomFactor(), 1.0);
}

TEST(ZoomEdgeTest, AFactorTheDeviceRefusesIsRethrownAndLeavesItUnlocked) {
  // Below one, the threshold clamps every factor to one the device refuses.
  auto format = SyntheticCaptureDevice::videoFormat(1280, 720);
  // A requested 1.5 is cut to this threshold of 0.5, which the device then rejects while it is
  // locked.
  format.videoZoomFactorUpscaleThreshold = 0.5;
  SyntheticCaptureDevice::CameraOptions options;
  options.formats = {format};
  auto camera = SyntheticCaptureDevice::camera(options);
  // The kind of exception is left open here; what counts is that it gets out and that the lock is
  // released on the way.
  EXPECT_ANY_THROW(setVideoZoomFactor(*camera, 1.5f));
  EXPECT_FALSE(camera->isLockedForConfiguration());
  EXPECT_EQ(camera->videoZoomFactor(), 1.0);
}

// Options for a camera that differs from the default only in id, type and focus distance. The
// default distance of 100 suits tests that do not care about focusing.
SyntheticCaptureDevice::CameraOptions camera(std::string id, CaptureDeviceType type,
                                             int minimumFocusDistance = 100) {
  SyntheticCaptureDevice::CameraOptions options;
  options.uniqueID = std::move(id);
  options.deviceType = type;
  options.capabilities.minimumFocusDistance = minimumFocusDistance;
  return options;
}

TEST(CaptureDeviceBuilderTest, TakesTheFirstCameraThatFocusesNearEnough) {
  using enum CaptureDeviceType;
  // The registration order differs on purpose from the order in which types are preferred: "dual"
  // stands second here and still wins when no distance is asked for.
  ScopedCaptureDevices devices(
      {SyntheticCaptureDevice::camera(camera("wide", builtInWideAngleCamera, 200)),
       SyntheticCaptureDevice::camera(camera("dual", builtInDualCamera, 0)),
       SyntheticCaptureDevice::camera(camera("ultra", builtInUltraWideCamera, 80)),
       SyntheticCaptureDevice::camera(camera("tele", builtInTelephotoCamera, 10))});
  const auto at = CaptureDevicePosition::front;
  EXPECT_EQ(CaptureDeviceBuilder::video(at, std::nullopt)->uniqueID(), "dual")
      << "types in their order";
  // For a limit of 100, "wide" at 200 is too far and "dual" at 0 is excluded, which leaves "ultra"
  // at 80.
  EXPECT_EQ(CaptureDeviceBuilder::video(at, 100)->uniqueID(), "ultra")
      << "a device reporting less than 1 never qualifies";
  // When no candidate is near enough, the choice falls back to the one made without a limit.
  // "tele" reports 10 and is still not chosen, so a telephoto camera is not a candidate here.
  EXPECT_EQ(CaptureDeviceBuilder::video(at, 50)->uniqueID(), "dual") << "none qualifies";
  // Only cameras are registered, so there is no audio device to find.
  EXPECT_EQ(CaptureDeviceBuilder::audio(), nullptr);
}

TEST(CaptureDeviceBuilderTest, PrefersTwentyFiveFramesPerSecondWhereTheRangeAllows) {
  SyntheticCaptureDevice::CameraOptions slow =
      camera("slow", CaptureDeviceType::builtInWideAngleCamera);
  SyntheticCaptureDevice::CameraOptions fast =
      camera("fast", CaptureDeviceType::builtInWideAngleCamera);
  auto fastFormat = SyntheticCaptureDevice::videoFormat(640, 480);
  // Allows 30 to 60 frames per second. The preferred duration of 1/25 s is longer than the longest
  // permitted one, 1/30 s, so 25 frames per second cannot be used.
  fastFormat.videoSupportedFrameRateRanges = {platform::FrameRateRange::between(
      platform::MediaTime::make(1, 60), platform::MediaTime::make(1, 30))};
  fast.formats = {fastFormat};
  {
    // The inner block destroys the first registration before the second device is registered.
    auto device = SyntheticCaptureDevice::camera(slow);
    ScopedCaptureDevices devices({device});
    // The returned pointer is dropped because the builder configures the registered device itself,
    // which the test still holds.
    CaptureDeviceBuilder::video(CaptureDevicePosition::back, std::nullopt);
    // Minimum and maximum are both 1/25 s, which fixes the rate instead of merely capping it.
    EXPECT_EQ(device->activeVideoMinFrameDuration(), platform::MediaTime::make(1, 25));
    EXPECT_EQ(device->activeVideoMaxFrameDuration(), platform::MediaTime::make(1, 25));
  }
  auto device = SyntheticCaptureDevice::camera(fast);
  ScopedCaptureDevices devices({device});
  CaptureDeviceBuilder::video(CaptureDevicePosition::back, std::nullopt);
  // Outside the preferred rate, the shortest duration of the range stays in force.
  EXPECT_EQ(device->activeVideoMinFrameDuration(), platform::MediaTime::make(1, 60));
}

// Registering only a microphone shows that video and audio are looked up separately.
TEST(CaptureDeviceBuilderTest, NoCameraNoDevice) {
  ScopedCaptureDevices devices({SyntheticCaptureDevice::microphone()});
  EXPECT_EQ(CaptureDeviceBuilder::video(CaptureDevicePosition::back, std::nullopt), nullptr);
  EXPECT_NE(CaptureDeviceBuilder::audio(), nullptr);
  EXPECT_FALSE(hasAccessibleCamera());
}

TEST(CaptureDeviceBuilderTest, AnUltraWideCameraIsNoAccessibleCamera) {
  ScopedCaptureDevices ultra(
      {SyntheticCaptureDevice::camera(camera("ultra", CaptureDeviceType::builtInUltraWideCamera))});
  EXPECT_FALSE(hasAccessibleCamera());
  // Registered while the first set is still alive, so the answer has to change from false to true
  // within one scope.
  ScopedCaptureDevices wide(
      {SyntheticCaptureDevice::camera(camera("wide", CaptureDeviceType::builtInWideAngleCamera))});
  EXPECT_TRUE(hasAccessibleCamera());
}

// Three outcomes: no device gives null, a device refusing to become an input gives null instead of
// an exception, and a willing one gives an input.
TEST(CaptureDeviceInputBuilderTest, OnlyAPlatformDeviceThatAgreesGivesAnInput) {
  const CaptureDeviceInputBuilder builder;
  EXPECT_EQ(builder.captureDeviceInput(nullptr), nullptr);
  auto refusing = SyntheticCaptureDevice::camera();
  refusing->setRefusesInput(true);
  EXPECT_EQ(builder.captureDeviceInput(std::make_shared<PlatformCaptureDevice>(refusing)), nullptr);
  EXPECT_NE(builder.captureDeviceInput(
                std::make_shared<PlatformCaptureDevice>(SyntheticCaptureDevice::camera())),
            nullptr);
}

// Implements the interface without being a PlatformDeviceInput, which is exactly what the
// manager's cast must turn away.
class ForeignInput final : public DeviceInputCapturable {
 public:
  std::string description() const override { return "<ForeignInput>"; }
};

TEST(SessionCapturableManagerTest, KnowsItsSessionsInputsAndOutputsAndIgnoresForeignOnes) {
  auto session = platform::CaptureSession::make();
  // The test keeps the platform session as well, so it can count inputs directly and not only
  // through the manager under test.
  SessionCapturableManager manager(std::make_shared<PlatformCaptureSession>(session));
  const CaptureDeviceInputBuilder builder;
  const auto microphone = builder.captureDeviceInput(
      std::make_shared<PlatformCaptureDevice>(SyntheticCaptureDevice::microphone()));
  ASSERT_TRUE(manager.canAddInput(microphone));
  manager.addInput(microphone);
  EXPECT_TRUE(manager.containsAudioInput());
  EXPECT_FALSE(manager.containsVideoInput());

  const auto foreign = std::make_shared<ForeignInput>();
  EXPECT_FALSE(manager.canAddInput(foreign));
  manager.addInput(foreign);
  // Still just the microphone: adding the foreign input had no effect.
  EXPECT_EQ(session->inputs().size(), 1u);

  const auto audioOutput = CaptureDeviceOutputBuilder::audioDataOutput();
  const auto videoOutput = CaptureDeviceOutputBuilder::videoDataOutput();
  // An audio output cannot even be offered as a video output: the types
  // keep them apart.
  EXPECT_FALSE(manager.canAddVideoOutput(nullptr));
  EXPECT_TRUE(manager.canAddAudioOutput(audioOutput));
  manager.addAudioOutput(audioOutput);
  manager.addVideoOutput(videoOutput);
  EXPECT_TRUE(manager.containsAudioOutput());
  EXPECT_TRUE(manager.containsVideoOutput());
  // The same output was accepted before it was added, so the answer comes from the session's
  // present content.
  EXPECT_FALSE(manager.canAddAudioOutput(audioOutput)) << "already there";
}

TEST(CameraFacadeTest, BuildsASessionOnTheDiscoveredDevices) {
  auto device =
      SyntheticCaptureDevice::camera(camera("usb:3", CaptureDeviceType::builtInWideAngleCamera));
  ScopedCaptureDevices devices({device, SyntheticCaptureDevice::microphone()});
  auto logger = std::make_shared<testing::CameraLogRecorder>();
  CameraSettings settings;
  settings.format = CameraSettings::Format::vga640x480;
  settings.recordAudio = true;
  // From here on the local name hides the camera() helper, which is why the device was built
  // earlier.
  Camera camera(logger, settings);
  // The expected id is a single character, the one that ends "usb:3".
  EXPECT_EQ(camera.session()->cameraId(), '3');
  // Read from the registered device, which shows that the format setting reached the hardware
  // side.
  EXPECT_EQ(device->activeFormat().dimensions, (platform::VideoDimensions{640, 480}));
  EXPECT_TRUE(logger->records().empty());
  EXPECT_NE(std::dynamic_pointer_cast<platform::CaptureVideoPreviewLayer>(
                camera.session()->createPreviewLayer()),
            nullptr);
}

TEST(CameraFacadeTest, WithoutDevicesTheSessionLogsAndStillGivesALayer) {
  ScopedCaptureDevices devices({});
  auto logger = std::make_shared<testing::CameraLogRecorder>();
  CameraSettings settings;
  // Audio has to be requested for the missing microphone to count as a second failure.
  settings.recordAudio = true;
  Camera camera(logger, settings);
  EXPECT_EQ(camera.session()->cameraId(), std::nullopt);
  EXPECT_NE(camera.session()->createPreviewLayer(), nullptr);
  camera.session()->start();
  // The records are waited for rather than read at once after start(). Asserting the count first
  // means the comparison below sees the complete list, with video before audio.
  ASSERT_TRUE(testing::eventually([&] { return logger->records().size() == 2; }));
  EXPECT_EQ(
      logger->messages(),
      (std::vector<std::string>{"Unable to create video capture device input for device: nil",
                                "Unable to create audio capture device input for device: nil"}));
  camera.session()->stop();
}

}  // namespace
}  // namespace core
