#pragma once
// Failures of building, sending and reading API requests.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

  // An error outlives its request and is copied into retry lists and logs,
  // so it keeps only the start of a failing response's body.
  static constexpr std::size_t keptBodyLength = 1024;

  // Carries the first keptBodyLength bytes of the failing response's body.
  static NetworkError unsuccessfulRequestError(const platform::Data& data) {
    const auto kept = std::min(data.bytes.size(), keptBodyLength);
    return NetworkError(
        Kind::unsuccessfulRequestError,
        platform::Data(std::vector<std::uint8_t>(data.bytes.begin(), data.bytes.begin() + kept)));
  }
  static NetworkError urlCreatingError() { return NetworkError(Kind::urlCreatingError); }
  static NetworkError bodyEncodingError() { return NetworkError(Kind::bodyEncodingError); }
  static NetworkError invalidHTTPResponse() { return NetworkError(Kind::invalidHTTPResponse); }
  static NetworkError responseDecodingError() { return NetworkError(Kind::responseDecodingError); }
  static NetworkError invalidSDKToken() { return NetworkError(Kind::invalidSDKToken); }

  Kind kind() const { return kind_; }
  // The start of the response body of unsuccessfulRequestError; empty for
  // the others.
  const platform::Data& data() const { return data_; }

  std::string_view debugDescription() const;
  const char* what() const noexcept override;
  std::string_view typeName() const override { return "Core.NetworkError"; }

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
