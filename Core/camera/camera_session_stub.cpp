/*
 * Stands in for the camera with fixed settings and freshly made empty results, so callers get an
 * answer at once without a device, a queue or a wait.
 */
#include "Core/camera/camera_session_stub.h"

#include "Core/camera/photo_capture_stub.h"
#include "platform/media/capture_session.h"

namespace core {

CameraSettings cameraDoubleSettings() {
  CameraSettings settings;
  settings.flow = "";
  settings.position = platform::CaptureDevicePosition::unspecified;
  settings.format = CameraSettings::Format::photo;
  settings.previewGravity = platform::LayerVideoGravity::resizeAspect;
  settings.recordAudio = false;
  settings.forcePhotoResize = true;
  settings.photoQualityPrioritization = platform::PhotoQualityPrioritization::balanced;
  settings.isAutoVirtualDeviceFusionEnabled = true;
  settings.isContentAwareDistortionCorrectionEnabled = true;
  return settings;
}

// Wraps a real platform capture session, so code that expects a PlatformCaptureSession can still
// use it.
CameraSessionStub::CameraSessionStub()
    : captureSession(std::make_shared<PlatformCaptureSession>(platform::CaptureSession::make())),
      settings(cameraDoubleSettings()) {}

std::shared_ptr<platform::Layer> CameraSessionStub::createPreviewLayer() {
  // Unlike the real session, this sets no rectangle converter.
  return std::make_shared<platform::Layer>();
}

std::shared_ptr<PhotoCaptureProtocol> CameraSessionStub::photoCapture() {
  return std::make_shared<PhotoCaptureStub>();
}

PhotoFrame CameraSessionStub::takePhoto(std::stop_token) {
  // Returns immediately, so the stop token has nothing to interrupt.
  return {platform::UIImage()};
}

}  // namespace core
