#pragma once
// Still photos: a module asks its camera session for a photo capture once,
// then takes photos through it.

#include <memory>
#include <stop_token>

#include "platform/media/ui_image.h"

namespace core {

class CameraSessionProtocol;

struct PhotoFrame {
  platform::UIImage uiImage;
};

class PhotoCaptureProtocol {
 public:
  virtual ~PhotoCaptureProtocol() = default;
  // Blocks until the photo is there; a stop request ends the wait with
  // platform::CancellationError.
  virtual PhotoFrame takePhoto(std::stop_token stopToken = {}) = 0;
};

// Takes photos through the session that made it, which it keeps.
class PhotoCapture final : public PhotoCaptureProtocol {
 public:
  explicit PhotoCapture(std::shared_ptr<CameraSessionProtocol> cameraSession)
      : cameraSession(std::move(cameraSession)) {}

  PhotoFrame takePhoto(std::stop_token stopToken = {}) override;

  std::shared_ptr<CameraSessionProtocol> cameraSession;
};

}  // namespace core
