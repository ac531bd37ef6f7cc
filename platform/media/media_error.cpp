/*
 * Turns a bare error number from the system or the codec library into a shared, immutable error
 * with readable text, ready to be attached as another error's cause, and flattens an error into
 * string entries.
 */
#include "platform/media/media_error.h"

#include <cstring>
#include <utility>

extern "C" {
#include <libavutil/error.h>
}

namespace platform {

MediaError::MediaError(std::string domain, std::int64_t code, std::string description,
                       Details details)
    : domain_(std::move(domain)),
      code_(code),
      description_(std::move(description)),
      details_(std::move(details)) {}

std::shared_ptr<const MediaError> MediaError::posix(int number) {
  return std::make_shared<const MediaError>(posixDomain, number, std::strerror(number));
}

std::shared_ptr<const MediaError> MediaError::codec(int code) {
  // av_strerror's result needs no check: for a code it does not know it still writes a generic
  // text.
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return std::make_shared<const MediaError>(codecDomain, code, text);
}

std::map<std::string, std::string> MediaError::userInfo() const {
  std::map<std::string, std::string> info{{"description", description_}};
  if (details_.failureReason) info["failureReason"] = *details_.failureReason;
  if (details_.recoverySuggestion) info["recoverySuggestion"] = *details_.recoverySuggestion;
  // Only the direct cause is named; a cause of that cause has to be reached through
  // underlyingError().
  if (details_.underlyingError) {
    info["underlyingError"] =
        details_.underlyingError->domain() + " " + std::to_string(details_.underlyingError->code());
  }
  return info;
}

}  // namespace platform
