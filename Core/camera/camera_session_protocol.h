#pragma once
// The camera that native capture modules drive: the real session and the
// test doubles implement it.

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

#include "Core/camera/photo_capture.h"
#include "Core/camera/video_frame.h"
#include "platform/media/geometry.h"
#include "platform/media/layer.h"

namespace core {

class CameraSessionProtocol {
 public:
  // Turns a rectangle in metadata-output coordinates (0 to 1 across the
  // frame) into preview-layer coordinates.
  using RectConverter = std::function<platform::Rect(platform::Rect)>;

  virtual ~CameraSessionProtocol() = default;

  // Empty until a preview layer was made.
  virtual RectConverter convertOutputRectToLayerRect() const = 0;
  virtual std::function<void()> onMicrophoneConflict() const = 0;
  virtual void setOnMicrophoneConflict(std::function<void()> handler) = 0;
  virtual std::function<void()> onAudioInterruption() const = 0;
  virtual void setOnAudioInterruption(std::function<void()> handler) = 0;
  virtual std::optional<char> cameraId() = 0;
  virtual std::shared_ptr<platform::Layer> createPreviewLayer() = 0;
  virtual void lockCaptureDeviceSettings(platform::Point focusingOn,
                                         double lockingExposureAfterDelay,
                                         std::function<void()> completion) = 0;
  virtual void unlockCaptureDeviceSettings() = 0;
  virtual std::shared_ptr<PhotoCaptureProtocol> photoCapture() = 0;
  virtual void videoCapture(std::function<void(const VideoFrame&)> frameProcessor) = 0;
  // Blocks until the photo is there; a stop request ends the wait with
  // platform::CancellationError.
  virtual PhotoFrame takePhoto(std::stop_token stopToken = {}) = 0;
  virtual void setTorchEnabled(bool enabled) = 0;
  virtual void retryAudioSetup() = 0;
  virtual void start() = 0;
  virtual void stop() = 0;
};

}  // namespace core
