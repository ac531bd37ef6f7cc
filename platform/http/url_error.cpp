#include "platform/http/url_error.h"

namespace platform {

URLError::URLError(Code code, std::string failingURL, std::string detail)
    : code_(code), failingURL_(std::move(failingURL)) {
  what_ = detail + " (" + failingURL_ + ")";
}

}  // namespace platform
