#pragma once
// The request for the bridge page a hosted module's web view loads.

#include <memory>
#include <stdexcept>
#include <string>

#include "Core/analytics/logging.h"
#include "platform/http/url_request.h"

namespace core {

class CaptureSDKRequestBuilding {
 public:
  virtual ~CaptureSDKRequestBuilding() = default;
  virtual platform::URLRequest request() const = 0;
};

class CaptureSDKRequestError : public std::runtime_error {
 public:
  enum class Code { invalidRequestURL };
  explicit CaptureSDKRequestError(Code code);
  Code code() const { return code_; }

 private:
  Code code_;
};

class CaptureSDKRequestBuilder final : public CaptureSDKRequestBuilding {
 public:
  CaptureSDKRequestBuilder(std::shared_ptr<const Logging> logger, std::string webViewPath)
      : logger_(std::move(logger)), webViewPath_(std::move(webViewPath)) {}

  // A GET of the page with the protocol's own caching rules and a 60-second
  // timeout. An address that does not parse (or is empty) throws
  // invalidRequestURL after one error record.
  platform::URLRequest request() const override;

 private:
  std::shared_ptr<const Logging> logger_;
  std::string webViewPath_;
};

}  // namespace core
