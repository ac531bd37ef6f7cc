// The torch, the focus and exposure lock, the preview layer and the camera
// identifier of the camera session.

#include <chrono>
#include <cmath>

#include "Core/camera/camera_session.h"
#include "Core/camera/camera_session_error.h"
#include "platform/dispatch/async_after.h"
#include "platform/dispatch/concurrent_queue.h"
#include "platform/media/capture_preview_layer.h"

namespace core {

namespace {

// A device that refuses its lock is left as it is: no mode may change
// without the lock.
bool tryLock(DeviceCapturable& device) {
  // lockForConfiguration() reports a refusal by throwing, which becomes false here so that callers
  // can skip their changes. After true the caller owns the lock and has to call
  // unlockForConfiguration() on every way out.
  try {
    device.lockForConfiguration();
    return true;
  } catch (...) {
    return false;
  }
}

// Turns seconds into a whole number of nanoseconds, so 0.5 gives 500,000,000. The test is written
// as !(seconds > 0) so that NaN, for which every comparison is false, also ends up as zero,
// together with negative and infinite values.
std::chrono::nanoseconds delayOf(double seconds) {
  if (!(seconds > 0) || !std::isfinite(seconds)) return std::chrono::nanoseconds::zero();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::duration<double>(seconds));
}

}  // namespace

// Only a stopped session is reported by an exception. A missing device or an unsupported torch
// mode returns silently, and a refused lock is logged and leaves the torch as it was.
void CameraSession::setTorchEnabled(bool enabled) {
  if (!captureSession()->isRunning()) {
    throw CameraSessionError(CameraSessionError::Code::captureSessionNotRunning);
  }
  const auto& device = videoCaptureDevice_;
  if (!device) return;
  const auto mode = enabled ? platform::TorchMode::on : platform::TorchMode::off;
  if (!device->isTorchModeSupported(mode)) return;
  try {
    device->lockForConfiguration();
  } catch (...) {
    logger_->error(std::current_exception(), "Cannot lock device configuration");
    return;
  }
  device->setTorchMode(mode);
  device->unlockForConfiguration();
}

// Holds one device lock while white balance, focus and exposure are changed, each only where the
// device supports the mode. The completion runs exactly once on either path: on the caller's
// thread when nothing is left to wait for, or from the global queue after the delayed exposure
// lock.
void CameraSession::lockCaptureDeviceSettings(platform::Point focusingOn,
                                              double lockingExposureAfterDelay,
                                              std::function<void()> completion) {
  const auto& device = videoCaptureDevice_;
  // Without a device or its lock nothing changes, yet the completion still runs, so a caller
  // waiting for it is not left hanging.
  if (!device || !tryLock(*device)) {
    if (completion) completion();
    return;
  }
  using platform::ExposureMode;
  if (device->isWhiteBalanceModeSupported(platform::WhiteBalanceMode::locked)) {
    device->setWhiteBalanceMode(platform::WhiteBalanceMode::locked);
  }
  if (device->isFocusModeSupported(platform::FocusMode::locked)) {
    if (device->isFocusPointOfInterestSupported()) device->setFocusPointOfInterest(focusingOn);
    device->setFocusMode(platform::FocusMode::locked);
  }
  bool completesLater = false;
  if (device->isExposureModeSupported(ExposureMode::continuousAutoExposure)) {
    if (device->isExposurePointOfInterestSupported()) {
      device->setExposurePointOfInterest(focusingOn);
    }
    device->setExposureMode(ExposureMode::continuousAutoExposure);
    // A device that can expose continuously but cannot lock exposure stays in continuous mode, and
    // its completion runs below without the delay.
    if (device->isExposureModeSupported(ExposureMode::locked)) {
      completesLater = true;
      // The exposure settles on the point first, then stays.
      platform::asyncAfter(platform::globalQueue(), delayOf(lockingExposureAfterDelay),
                           [weak = weak_from_this(), completion = std::move(completion)] {
                             // The task holds the session weakly, so a pending delay does not keep
                             // it alive. It takes the device lock again because the outer call has
                             // released its own by returning. The completion runs even if the
                             // session is gone or the lock is refused.
                             const auto self = weak.lock();
                             const auto later = self ? self->videoCaptureDevice_ : nullptr;
                             if (later && tryLock(*later)) {
                               later->setExposureMode(ExposureMode::locked);
                               later->unlockForConfiguration();
                             }
                             if (completion) completion();
                           });
    }
  }
  // The completion runs while the device is still locked, then it is unlocked
  // whatever the completion does.
  try {
    // completesLater has to be tested first, because by then the completion has been moved into
    // the delayed task.
    if (!completesLater && completion) completion();
  } catch (...) {
    device->unlockForConfiguration();
    throw;
  }
  device->unlockForConfiguration();
}

// Counterpart of lockCaptureDeviceSettings(): returns white balance, focus and exposure to their
// continuous modes, skipping any the device lacks. If the lock is refused, the modes stay as they
// are.
void CameraSession::unlockCaptureDeviceSettings() {
  const auto& device = videoCaptureDevice_;
  if (!device || !tryLock(*device)) return;
  if (device->isWhiteBalanceModeSupported(platform::WhiteBalanceMode::continuousAutoWhiteBalance)) {
    device->setWhiteBalanceMode(platform::WhiteBalanceMode::continuousAutoWhiteBalance);
  }
  if (device->isFocusModeSupported(platform::FocusMode::continuousAutoFocus)) {
    device->setFocusMode(platform::FocusMode::continuousAutoFocus);
  }
  if (device->isExposureModeSupported(platform::ExposureMode::continuousAutoExposure)) {
    device->setExposureMode(platform::ExposureMode::continuousAutoExposure);
  }
  device->unlockForConfiguration();
}

std::shared_ptr<platform::Layer> CameraSession::createPreviewLayer() {
  const auto session = std::dynamic_pointer_cast<PlatformCaptureSession>(captureSession());
  // Only a session backed by the platform can feed a preview layer. For any other the result is
  // null and the rectangle converter keeps its earlier value.
  if (!session) return nullptr;
  auto layer = platform::CaptureVideoPreviewLayer::make(session->session());
  layer->setVideoGravity(settings_.previewGravity);
  // The converter follows the layer made last. It holds that layer weakly, so whoever keeps the
  // converter does not keep the layer alive; once the layer is gone, each rectangle converts to
  // zero.
  setConvertOutputRectToLayerRect(
      [weak = std::weak_ptr<platform::CaptureVideoPreviewLayer>(layer)](platform::Rect rect) {
        const auto shown = weak.lock();
        return shown ? shown->layerRectConverted(rect) : platform::Rect::zero();
      });
  return layer;
}

std::optional<char> CameraSession::cameraId() {
  {
    std::lock_guard lock(mutex_);
    // The outer optional tells whether a value was stored, the inner one whether there is a
    // character. A device without an identifier is thus remembered as empty and not asked again.
    if (cameraId_) return *cameraId_;
  }
  std::optional<char> last;
  if (videoCaptureDevice_) {
    // The device is asked without holding mutex_. An identifier ending in ":0" gives '0'.
    const auto id = videoCaptureDevice_->uniqueID();
    if (!id.empty()) last = id.back();
  }
  std::lock_guard lock(mutex_);
  // The first reading stays, also when the device changes later.
  if (!cameraId_) cameraId_ = last;
  return *cameraId_;
}

void CameraSession::setCameraId(std::optional<char> cameraId) {
  // Replaces a value already read. Passing an empty optional also counts as stored, so cameraId()
  // then returns empty without asking the device.
  std::lock_guard lock(mutex_);
  cameraId_ = cameraId;
}

}  // namespace core
