/*
 * Checks what the session does to its device and preview on request: the torch, the locking of
 * focus, white balance and exposure, the conversion of rectangles and the camera's identifier.
 * Each test shapes a synthetic camera by its capabilities or by refusing locks, which forces one
 * path, and then compares the device's modes and the log. Locking may take two steps, one at the
 * call and one after a delay for exposure, and its completion has to run exactly once on every
 * path tried here. Completion counts those runs, and Modes lets the three device modes be compared
 * together.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "Core/camera/camera_session.h"
#include "Core/camera/camera_session_error.h"
#include "Core/camera/tests/camera_test_support.h"
#include "platform/media/capture_preview_layer.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using platform::ExposureMode;
using platform::FocusMode;
using platform::SyntheticCaptureDevice;
using platform::TorchMode;
using platform::WhiteBalanceMode;
using testing::CameraRig;
using testing::eventually;

TEST(CameraTorchTest, TheTorchNeedsARunningSession) {
  CameraRig rig;
  rig.make();
  try {
    rig.session->setTorchEnabled(true);
    // Reached only if the call returns normally, so a session that quietly ignored the request
    // would fail here.
    FAIL() << "no error";
  } catch (const CameraSessionError& error) {
    EXPECT_EQ(error.code(), CameraSessionError::Code::captureSessionNotRunning);
  }
  ASSERT_TRUE(rig.startAndWait());
  rig.session->setTorchEnabled(true);
  EXPECT_EQ(rig.camera->torchMode(), TorchMode::on);
  rig.session->setTorchEnabled(false);
  EXPECT_EQ(rig.camera->torchMode(), TorchMode::off);
  EXPECT_TRUE(rig.logger->records().empty());
}

TEST(CameraTorchTest, ACameraWithoutTorchOrLockIsLeftAsItWas) {
  CameraRig plain;
  SyntheticCaptureDevice::CameraOptions options;
  options.capabilities = {};
  // The camera is replaced before make(), because the session is built around the device the rig
  // holds at that point.
  plain.camera = SyntheticCaptureDevice::camera(options);
  plain.make();
  ASSERT_TRUE(plain.startAndWait());
  plain.session->setTorchEnabled(true);
  // The missing torch is noticed before the device is locked, so not even a short lock is taken,
  // and no error is thrown.
  EXPECT_EQ(plain.camera->lockCount(), 0);

  CameraRig locked;
  locked.make();
  ASSERT_TRUE(locked.startAndWait());
  locked.camera->setRefusesLock(true);
  // A refused lock is logged with its error and not thrown, unlike the session that is not
  // running.
  locked.session->setTorchEnabled(true);
  EXPECT_EQ(locked.camera->torchMode(), TorchMode::off);
  ASSERT_EQ(locked.logger->messages(),
            std::vector<std::string>{"Cannot lock device configuration"});
  EXPECT_TRUE(locked.logger->records().front().hasError);
  EXPECT_NE(locked.logger->records().front().function.find("setTorchEnabled"), std::string::npos);
}

// Counts the completion's calls and waits for them.
struct Completion {
  std::atomic<int> calls = 0;
  std::atomic<bool> onCallersThread = false;
  // Taken where the object is built, so it has to be created on the thread that asks for the lock.
  std::thread::id caller = std::this_thread::get_id();

  // The returned function points back at this object, which must therefore outlive the last call.
  std::function<void()> callback() {
    return [this] {
      // Stored before the count goes up, so that whoever sees calls reach 1 also reads the right
      // thread flag.
      onCallersThread = std::this_thread::get_id() == caller;
      ++calls;
    };
  }
  // Once, and no second call a little later.
  bool exactlyOnce() {
    if (!eventually([&] { return calls >= 1; })) return false;
    // Without this pause the count would be read right after the first call, and a second one just
    // behind it would go unnoticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return calls == 1;
  }
};

struct Modes {
  WhiteBalanceMode whiteBalance;
  FocusMode focus;
  ExposureMode exposure;
  bool operator==(const Modes&) const = default;
};

Modes modesOf(const platform::CaptureDevice& camera) {
  return {camera.whiteBalanceMode(), camera.focusMode(), camera.exposureMode()};
}

struct LockRow {
  std::string name;
  std::vector<ExposureMode> exposureModes;
  bool refusesLock;
  Modes after;
  // Where the completion comes from: the caller's thread, or the global
  // queue after the delay.
  bool completesAtOnce;
};

class CameraLockTest : public ::testing::TestWithParam<LockRow> {};

TEST_P(CameraLockTest, LocksWhatTheDeviceSupportsAndCompletesOnce) {
  const auto& row = GetParam();
  CameraRig rig;
  auto options = SyntheticCaptureDevice::CameraOptions();
  options.capabilities.exposureModes = row.exposureModes;
  rig.camera = SyntheticCaptureDevice::camera(options);
  rig.make();
  // Refusals begin after make(), so that they touch only the lock request under test.
  rig.camera->setRefusesLock(row.refusesLock);
  const auto before = modesOf(*rig.camera);
  Completion completion;
  // The two coordinates differ from each other and from the centre, so a swapped or unset point of
  // interest would show.
  rig.session->lockCaptureDeviceSettings({0.25, 0.75}, 0.01, completion.callback());
  // Has to come before the modes are read: on the delayed path exposure is locked only shortly
  // before the completion runs.
  ASSERT_TRUE(completion.exactlyOnce());
  EXPECT_EQ(completion.onCallersThread, row.completesAtOnce);
  EXPECT_EQ(modesOf(*rig.camera), row.after);
  if (row.refusesLock) {
    EXPECT_EQ(modesOf(*rig.camera), before);
    // The centre is where the point stood before the call, so a refused lock moves nothing.
    EXPECT_EQ(rig.camera->focusPointOfInterest(), (platform::Point{0.5, 0.5}));
  } else {
    EXPECT_EQ(rig.camera->focusPointOfInterest(), (platform::Point{0.25, 0.75}));
  }
  EXPECT_TRUE(rig.logger->records().empty()) << "lock failures here are not logged";
}

using enum ExposureMode;
// Only a camera that supports locked exposure takes the delayed path and completes on another
// thread. The third row also ends with exposure locked, but completes at once: with no exposure
// modes to choose from, that is what the camera reports, not something the delayed step has set.
INSTANTIATE_TEST_SUITE_P(
    Locks, CameraLockTest,
    ::testing::Values(LockRow{"exposure locks after the delay",
                              {locked, continuousAutoExposure},
                              false,
                              {WhiteBalanceMode::locked, FocusMode::locked, locked},
                              false},
                      LockRow{"continuous exposure without a lock completes at once",
                              {continuousAutoExposure},
                              false,
                              {WhiteBalanceMode::locked, FocusMode::locked, continuousAutoExposure},
                              true},
                      LockRow{"no exposure control still locks focus and white balance",
                              {},
                              false,
                              {WhiteBalanceMode::locked, FocusMode::locked, ExposureMode::locked},
                              true},
                      LockRow{"a refused lock changes no mode and completes once",
                              {locked, continuousAutoExposure},
                              true,
                              {WhiteBalanceMode::continuousAutoWhiteBalance,
                               FocusMode::continuousAutoFocus, continuousAutoExposure},
                              true}),
    kit::testing::RowName());

TEST(CameraLockEdgeTest, WithoutACameraTheCompletionRunsAtOnce) {
  CameraRig rig;
  rig.withCamera = false;
  rig.make();
  Completion completion;
  // With a delay of 10 and no waiting afterwards, a count of 1 shows that the delay is skipped
  // when there is no camera.
  rig.session->lockCaptureDeviceSettings({0.5, 0.5}, 10, completion.callback());
  EXPECT_EQ(completion.calls, 1);
}

TEST(CameraLockEdgeTest, ACompletionAtOnceRunsBeforeTheDeviceIsUnlocked) {
  CameraRig rig;
  auto options = SyntheticCaptureDevice::CameraOptions();
  // Without a locked mode to switch to, the completion runs within the call itself, which this
  // test depends on.
  options.capabilities.exposureModes = {continuousAutoExposure};
  rig.camera = SyntheticCaptureDevice::camera(options);
  rig.make();
  // Starts empty, so a completion that never ran fails the check just as one that ran after
  // unlocking would.
  std::optional<bool> lockedInCompletion;
  rig.session->lockCaptureDeviceSettings(
      {0.5, 0.5}, 0, [&] { lockedInCompletion = rig.camera->isLockedForConfiguration(); });
  EXPECT_EQ(lockedInCompletion, true);
  EXPECT_FALSE(rig.camera->isLockedForConfiguration());
}

TEST(CameraLockEdgeTest, ALockRefusedWhenTheDelayEndsKeepsExposureRunningAndCompletesOnce) {
  CameraRig rig;
  rig.make();
  // The lock at the call is granted, the one after the delay refused.
  rig.camera->refuseLocksAfter(1);
  Completion completion;
  rig.session->lockCaptureDeviceSettings({0.5, 0.5}, 0.01, completion.callback());
  ASSERT_TRUE(completion.exactlyOnce());
  EXPECT_EQ(rig.camera->exposureMode(), ExposureMode::continuousAutoExposure);
  EXPECT_EQ(rig.camera->focusMode(), FocusMode::locked);
}

TEST(CameraLockEdgeTest, UnlockingMakesEverythingContinuousAgainUnlessTheLockIsRefused) {
  CameraRig rig;
  rig.make();
  Completion completion;
  rig.session->lockCaptureDeviceSettings({0.5, 0.5}, 0, completion.callback());
  // Even a delay of 0 has to be waited for, or exposure might not be locked yet at the next check.
  ASSERT_TRUE(completion.exactlyOnce());
  ASSERT_EQ(rig.camera->exposureMode(), ExposureMode::locked);

  rig.camera->setRefusesLock(true);
  rig.session->unlockCaptureDeviceSettings();
  // A refused unlock leaves all three modes locked; the same call works once locks are granted
  // again.
  EXPECT_EQ(modesOf(*rig.camera),
            (Modes{WhiteBalanceMode::locked, FocusMode::locked, ExposureMode::locked}));

  rig.camera->setRefusesLock(false);
  rig.session->unlockCaptureDeviceSettings();
  EXPECT_EQ(modesOf(*rig.camera),
            (Modes{WhiteBalanceMode::continuousAutoWhiteBalance, FocusMode::continuousAutoFocus,
                   ExposureMode::continuousAutoExposure}));
}

TEST(CameraPreviewTest, TheConverterFollowsTheLatestLayerAndEndsWithIt) {
  CameraRig rig;
  rig.settings.previewGravity = platform::LayerVideoGravity::resizeAspectFill;
  rig.make();
  // Before any layer has been made the converter is an empty function, so callers must test it
  // before calling it.
  EXPECT_FALSE(rig.session->convertOutputRectToLayerRect());
  auto first = std::dynamic_pointer_cast<platform::CaptureVideoPreviewLayer>(
      rig.session->createPreviewLayer());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->videoGravity(), platform::LayerVideoGravity::resizeAspectFill);
  first->setFrame(platform::Rect::make(0, 0, 300, 300));
  // The whole output in its own unit coordinates. Filling 300 by 300 with a 4:3 picture scales it
  // to 400 by 300, and the 100 of extra width is cut evenly, hence x at -50.
  const auto whole = platform::Rect::make(0, 0, 1, 1);
  EXPECT_EQ(rig.session->convertOutputRectToLayerRect()(whole),
            platform::Rect::make(-50, 0, 400, 300));

  auto second = rig.session->createPreviewLayer();
  // This layer has the picture's own 4:3 shape, so filling it cuts nothing and the result equals
  // its frame.
  second->setFrame(platform::Rect::make(0, 0, 400, 300));
  EXPECT_EQ(rig.session->convertOutputRectToLayerRect()(whole),
            platform::Rect::make(0, 0, 400, 300));
  // The session does not keep the layer alive. Once it is gone the converter can still be called
  // but gives a zero rectangle, and it does not fall back to the first layer, which still exists.
  second.reset();
  EXPECT_EQ(rig.session->convertOutputRectToLayerRect()(whole), platform::Rect::zero());
}

TEST(CameraIdentifierTest, TheLastCharacterOfTheCameraReadOnce) {
  CameraRig rig;
  SyntheticCaptureDevice::CameraOptions options;
  options.uniqueID = "/dev/video:1";
  rig.camera = SyntheticCaptureDevice::camera(options);
  rig.make();
  // The last character of "/dev/video:1". A value set by hand replaces it, and without a camera
  // there is none.
  EXPECT_EQ(rig.session->cameraId(), '1');
  rig.session->setCameraId('7');
  EXPECT_EQ(rig.session->cameraId(), '7');

  CameraRig none;
  none.withCamera = false;
  none.make();
  EXPECT_EQ(none.session->cameraId(), std::nullopt);
}

}  // namespace
}  // namespace core
