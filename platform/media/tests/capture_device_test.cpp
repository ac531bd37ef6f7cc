/*
 * Drives synthetic cameras through the rules for changing a device, then looks devices up by type,
 * media type and position. A setting is accepted only between lockForConfiguration and
 * unlockForConfiguration, and the kind of exception tells the cause: a logic error for a missing
 * lock, an invalid argument for an unsupported value, and a media error for a lock that was not
 * given. The discovery test replaces the available devices for its own scope and compares
 * identifiers in order.
 */
#include "platform/media/capture_device.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/media/capture_device_discovery.h"
#include "platform/media/capture_error.h"
#include "platform/media/synthetic_capture_device.h"
#include "tests/support/scoped_capture_devices.h"

namespace platform {
namespace {

TEST(CaptureDeviceTest, SettingsChangeOnlyUnderTheConfigurationLock) {
  auto camera = SyntheticCaptureDevice::camera();
  // std::invalid_argument derives from std::logic_error, so this check would also accept an
  // unsupported mode. The same two calls succeed under the lock below, which leaves the missing
  // lock as the cause.
  EXPECT_THROW(camera->setTorchMode(TorchMode::on), std::logic_error);
  EXPECT_THROW(camera->setFocusMode(FocusMode::locked), std::logic_error);
  EXPECT_EQ(camera->torchMode(), TorchMode::off);

  camera->lockForConfiguration();
  EXPECT_TRUE(camera->isLockedForConfiguration());
  camera->setTorchMode(TorchMode::on);
  camera->setFocusPointOfInterest({0.25, 0.75});
  camera->setFocusMode(FocusMode::locked);
  camera->setExposureMode(ExposureMode::locked);
  camera->setWhiteBalanceMode(WhiteBalanceMode::locked);
  camera->unlockForConfiguration();

  EXPECT_EQ(camera->torchMode(), TorchMode::on);
  EXPECT_EQ(camera->focusPointOfInterest(), (Point{0.25, 0.75}));
  EXPECT_EQ(camera->focusMode(), FocusMode::locked);
  EXPECT_EQ(camera->exposureMode(), ExposureMode::locked);
  EXPECT_EQ(camera->whiteBalanceMode(), WhiteBalanceMode::locked);
  EXPECT_THROW(camera->setTorchMode(TorchMode::off), std::logic_error);
}

TEST(CaptureDeviceTest, ARefusedLockIsACaptureErrorAndChangesNothing) {
  auto camera = SyntheticCaptureDevice::camera();
  camera->setRefusesLock(true);
  try {
    camera->lockForConfiguration();
    FAIL() << "the lock was given";
  } catch (const MediaError& error) {
    EXPECT_EQ(error.domain(), CaptureError::domain);
    EXPECT_EQ(error.code(), CaptureError::deviceLockRefused);
  }
  EXPECT_FALSE(camera->isLockedForConfiguration());
  // A refused attempt must not be counted, or the count would claim a lock that nobody holds.
  EXPECT_EQ(camera->lockCount(), 0);

  // The refusal is cleared first, so the lost connection is the only reason left for the second
  // failure.
  camera->setRefusesLock(false);
  camera->setConnected(false);
  EXPECT_THROW(camera->lockForConfiguration(), MediaError);
}

TEST(CaptureDeviceTest, UnsupportedModesAndValuesAreRefused) {
  SyntheticCaptureDevice::CameraOptions options;
  options.capabilities = {};
  auto plain = SyntheticCaptureDevice::camera(options);
  // The lock is held so that the exceptions below come from the missing capabilities and not from
  // the locking rule.
  plain->lockForConfiguration();
  EXPECT_FALSE(plain->hasTorch());
  EXPECT_FALSE(plain->isFocusModeSupported(FocusMode::locked));
  EXPECT_THROW(plain->setTorchMode(TorchMode::on), std::invalid_argument);
  EXPECT_THROW(plain->setFocusPointOfInterest({0.5, 0.5}), std::invalid_argument);

  auto camera = SyntheticCaptureDevice::camera();
  camera->lockForConfiguration();
  EXPECT_THROW(camera->setExposurePointOfInterest({1.5, 0}), std::invalid_argument);
  EXPECT_THROW(camera->setActiveFormat(SyntheticCaptureDevice::videoFormat(320, 240)),
               std::invalid_argument);
  // A shortest duration of 1/60 s asks for 60 frames a second, beyond the 1/30 s limit that the
  // next test reads back from a format.
  EXPECT_THROW(camera->setActiveVideoMinFrameDuration(MediaTime::make(1, 60)),
               std::invalid_argument);
  EXPECT_THROW(camera->setVideoZoomFactor(0.5), std::invalid_argument);
}

TEST(CaptureDeviceTest, AFormatChangeRestoresItsFrameDurations) {
  auto camera = SyntheticCaptureDevice::camera();
  camera->lockForConfiguration();
  camera->setActiveVideoMinFrameDuration(MediaTime::make(1, 25));
  camera->setActiveVideoMaxFrameDuration(MediaTime::make(1, 25));
  // Times compare by value and not by their fields: 40/1000 s equals 1/25 s.
  EXPECT_EQ(camera->activeVideoMinFrameDuration(), MediaTime::make(40, 1000));
  // The index needs a default camera with at least four formats.
  const auto format = camera->formats()[3];
  camera->setActiveFormat(format);
  EXPECT_EQ(camera->activeFormat(), format);
  EXPECT_EQ(camera->activeVideoMinFrameDuration(), MediaTime::make(1, 30));
  EXPECT_EQ(camera->activeVideoMaxFrameDuration(), MediaTime::make(1, 1));
  camera->setActiveVideoMinFrameDuration(MediaTime::make(1, 10));
  // An invalid time means no custom limit, so the 1/10 s just set gives way to the format's own
  // 1/30 s.
  camera->setActiveVideoMinFrameDuration(MediaTime::invalid());
  EXPECT_EQ(camera->activeVideoMinFrameDuration(), MediaTime::make(1, 30));
}

// Options not named here keep their defaults, so the cameras of the discovery test differ only in
// these three.
SyntheticCaptureDevice::CameraOptions cameraAt(std::string id, CaptureDevicePosition position,
                                               CaptureDeviceType type) {
  SyntheticCaptureDevice::CameraOptions options;
  options.uniqueID = std::move(id);
  options.position = position;
  options.deviceType = type;
  return options;
}

std::vector<std::string> ids(const std::vector<std::shared_ptr<CaptureDevice>>& devices) {
  std::vector<std::string> result;
  for (const auto& device : devices) result.push_back(device->uniqueID());
  return result;
}

TEST(CaptureDeviceDiscoveryTest, DevicesWithoutAPositionAreFoundAtEveryPosition) {
  using enum CaptureDevicePosition;
  using enum CaptureDeviceType;
  kit::testing::ScopedCaptureDevices sources(
      {SyntheticCaptureDevice::camera(cameraAt("ultra-back", back, builtInUltraWideCamera)),
       SyntheticCaptureDevice::camera(cameraAt("usb", unspecified, builtInWideAngleCamera)),
       SyntheticCaptureDevice::camera(cameraAt("front", front, builtInWideAngleCamera)),
       SyntheticCaptureDevice::microphone("mic")});
  // Results follow the order of this list first and the order of the devices second. The
  // ultra-wide camera is given first but comes out last, while usb stays ahead of front because
  // both are wide-angle. The microphone is left out by the media type.
  const std::vector types{builtInWideAngleCamera, builtInUltraWideCamera};
  EXPECT_EQ(ids(CaptureDeviceDiscoverySession(types, CaptureMediaType::video, front).devices()),
            (std::vector<std::string>{"usb", "front"}));
  EXPECT_EQ(ids(CaptureDeviceDiscoverySession(types, CaptureMediaType::video, back).devices()),
            (std::vector<std::string>{"usb", "ultra-back"}));
  EXPECT_EQ(
      ids(CaptureDeviceDiscoverySession(types, CaptureMediaType::video, unspecified).devices()),
      (std::vector<std::string>{"usb", "front", "ultra-back"}));
  // No media type is given here, so it is the device type alone that matches nothing.
  EXPECT_TRUE(CaptureDeviceDiscoverySession({builtInTelephotoCamera}, std::nullopt, unspecified)
                  .devices()
                  .empty());
  EXPECT_EQ(defaultCaptureDevice(CaptureMediaType::audio)->uniqueID(), "mic");
  // The default need not be the first device that discovery lists: ultra-back wins here although
  // usb leads the search above.
  EXPECT_EQ(defaultCaptureDevice(CaptureMediaType::video)->uniqueID(), "ultra-back");
}

}  // namespace
}  // namespace platform
