/*
 * Forwards a photo request to the camera session, which must not be null.
 */
#include "Core/camera/photo_capture.h"

#include "Core/camera/camera_session_protocol.h"

namespace core {

PhotoFrame PhotoCapture::takePhoto(std::stop_token stopToken) {
  return cameraSession->takePhoto(std::move(stopToken));
}

}  // namespace core
