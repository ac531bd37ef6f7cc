#include "platform/http/url_error.h"

#include "platform/http/url.h"

namespace platform {

URLError::URLError(Code code, std::string failingURL, std::string detail)
    : code_(code), failingURL_(std::move(failingURL)) {
  // The message reaches logs and error reports: the address without its
  // secrets.
  what_ = detail + " (" + addressForRecords(failingURL_) + ")";
}

}  // namespace platform
