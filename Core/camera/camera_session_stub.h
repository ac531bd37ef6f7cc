#pragma once
// A camera session that needs no camera, for simulators and demos: it keeps
// what is set on it and does nothing else. Its own takePhoto() gives an empty
// image; its photo capture gives the placeholder. Like the other doubles, it
// never calls the completion of lockCaptureDeviceSettings.

#include <memory>
#include <optional>

#include "Core/camera/camera_session_callbacks.h"
#include "Core/camera/camera_settings.h"
#include "Core/camera/session_capturable.h"

namespace core {

// The settings the session doubles report: photo format, no fallback, no
// sound, photos resized, balanced quality.
CameraSettings cameraDoubleSettings();

class CameraSessionStub : public CameraSessionCallbacks {
 public:
  CameraSessionStub();

  // Nothing: no camera to name.
  std::optional<char> cameraId() override { return std::nullopt; }
  // A new, empty layer.
  std::shared_ptr<platform::Layer> createPreviewLayer() override;
  void lockCaptureDeviceSettings(platform::Point, double, std::function<void()>) override {}
  void unlockCaptureDeviceSettings() override {}
  std::shared_ptr<PhotoCaptureProtocol> photoCapture() override;
  void videoCapture(std::function<void(const VideoFrame&)>) override {}
  // An empty image.
  PhotoFrame takePhoto(std::stop_token stopToken = {}) override;
  void setTorchEnabled(bool) override {}
  void retryAudioSetup() override {}
  void start() override {}
  void stop() override {}

  // A capture session that is never configured or started.
  const std::shared_ptr<SessionCapturable> captureSession;
  const CameraSettings settings;
};

}  // namespace core
