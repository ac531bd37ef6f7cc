#pragma once
// Failures of capture devices, sessions and the photo output, as media error
// objects of the capture domain.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/media/media_error.h"

namespace platform {

struct CaptureError {
  static constexpr const char* domain = "CaptureErrorDomain";
  enum Code : std::int64_t {
    deviceNotAvailable = 1,
    deviceInUseByAnotherApplication = 2,
    deviceLockRefused = 3,
    inputRefused = 4,
    sessionNotRunning = 5,
    noActiveConnection = 6,
    unsupportedSettings = 7,
    photoNotTaken = 8,
  };

  static MediaError make(Code code, std::string description,
                         std::shared_ptr<const MediaError> underlyingError = nullptr);
  // The exception to throw or hand to a callback.
  static std::exception_ptr pointer(Code code, std::string description,
                                    std::shared_ptr<const MediaError> underlyingError = nullptr);
};

}  // namespace platform
