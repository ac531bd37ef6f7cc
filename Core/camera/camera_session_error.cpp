/*
 * Maps each camera error code to a fixed text for what() and to a reason for analytics; the texts
 * are string literals, so the returned pointers stay valid after the error object is gone.
 */
#include "Core/camera/camera_session_error.h"

namespace core {

const char* CameraSessionError::what() const noexcept {
  switch (code_) {
    case Code::noImageData:
      return "CameraSessionError.noImageData";
    case Code::photoConnectionIsNotActive:
      return "CameraSessionError.photoConnectionIsNotActive";
    case Code::photoConnectionNotAvailable:
      return "CameraSessionError.photoConnectionNotAvailable";
    case Code::captureSessionNotRunning:
      return "CameraSessionError.captureSessionNotRunning";
  }
  // Reached only by a value outside the enumerators, since each named code returns above.
  return "CameraSessionError";
}

FlowStateReason::Error CameraSessionError::analyticsStateReason() const {
  return code_ == Code::noImageData ? FlowStateReason::Error::invalidImageData
                                    : FlowStateReason::Error::cameraException;
}

}  // namespace core
