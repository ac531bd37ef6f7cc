#pragma once
// A photo capture that needs no camera: every photo is the placeholder.

#include "Core/camera/photo_capture.h"

namespace core {

// A 400 x 300 point light grey image at the screen's scale.
platform::UIImage placeholderPhotoImage();

struct PhotoCaptureStub final : PhotoCaptureProtocol {
  PhotoFrame takePhoto(std::stop_token stopToken = {}) override;
};

}  // namespace core
