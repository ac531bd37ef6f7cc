/*
 * Builds errors of the capture domain, either as a value or wrapped in an exception_ptr that a
 * callback can receive on another thread.
 */
#include "platform/media/capture_error.h"

#include <utility>

namespace platform {

MediaError CaptureError::make(Code code, std::string description,
                              std::shared_ptr<const MediaError> underlyingError) {
  MediaError::Details details;
  details.underlyingError = std::move(underlyingError);
  return MediaError(domain, code, std::move(description), std::move(details));
}

// The wrapped object is a MediaError, so code that rethrows the pointer has to catch that type.
std::exception_ptr CaptureError::pointer(Code code, std::string description,
                                         std::shared_ptr<const MediaError> underlyingError) {
  return std::make_exception_ptr(make(code, std::move(description), std::move(underlyingError)));
}

}  // namespace platform
