#pragma once
// Failures of building, sending and reading API requests.

#include <string>
#include <string_view>

#include "platform/coding/data.h"
#include "public-api/kit_error.h"

namespace core {

class NetworkError : public portica::KitError {
 public:
  enum class Kind {
    unsuccessfulRequestError,
    urlCreatingError,
    bodyEncodingError,
    invalidHTTPResponse,
    responseDecodingError,
    invalidSDKToken,
  };

  // Carries the body of the failing response.
  static NetworkError unsuccessfulRequestError(platform::Data data) {
    return NetworkError(Kind::unsuccessfulRequestError, std::move(data));
  }
  static NetworkError urlCreatingError() { return NetworkError(Kind::urlCreatingError); }
  static NetworkError bodyEncodingError() { return NetworkError(Kind::bodyEncodingError); }
  static NetworkError invalidHTTPResponse() { return NetworkError(Kind::invalidHTTPResponse); }
  static NetworkError responseDecodingError() { return NetworkError(Kind::responseDecodingError); }
  static NetworkError invalidSDKToken() { return NetworkError(Kind::invalidSDKToken); }

  Kind kind() const { return kind_; }
  // The response body of unsuccessfulRequestError; empty for the others.
  const platform::Data& data() const { return data_; }

  std::string_view debugDescription() const;
  const char* what() const noexcept override;
  std::string_view typeName() const override { return "NetworkError"; }

  bool operator==(const NetworkError& other) const {
    return kind_ == other.kind_ && data_ == other.data_;
  }

 private:
  explicit NetworkError(Kind kind, platform::Data data = {})
      : kind_(kind), data_(std::move(data)) {}
  Kind kind_;
  platform::Data data_;
};

}  // namespace core
