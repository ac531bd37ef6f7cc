/*
 * Parses the stored page address on each call and wraps it in a request, or logs and throws when
 * it does not parse.
 */
#include "Core/web-bridge/capture_sdk_request_builder.h"

#include <chrono>
#include <exception>

namespace core {

// The enum has a single code, so the argument is unnamed and the text fixed; a second code would
// need both chosen from it.
CaptureSDKRequestError::CaptureSDKRequestError(Code)
    : std::runtime_error("The bridge page's address is not a URL"),
      code_(Code::invalidRequestURL) {}

platform::URLRequest CaptureSDKRequestBuilder::request() const {
  const auto url = platform::URL::fromString(webViewPath_);
  if (!url) {
    const CaptureSDKRequestError error(CaptureSDKRequestError::Code::invalidRequestURL);
    logger_->error(std::make_exception_ptr(error), "Invalid Capture SDK URL");
    throw error;
  }
  logger_->debug([&] { return "Loading bridge with: " + url->absoluteString(); });
  platform::URLRequest request(*url);
  request.cachePolicy = platform::URLRequestCachePolicy::useProtocolCachePolicy;
  request.timeoutInterval = std::chrono::seconds(60);
  return request;
}

}  // namespace core
