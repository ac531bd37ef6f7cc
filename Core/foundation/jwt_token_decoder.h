#pragma once
// Reads the claims of a token in its compact form (three dot-separated
// base64url segments). The signature is not verified and the token is not
// rejected for its age: the verification service does both. The signature
// must still be base64url, since the token is sent whole as a header value.

#include <cstddef>
#include <functional>
#include <string_view>

#include "Core/foundation/jwt_token.h"
#include "public-api/kit_error.h"

namespace core {

struct JWTTokenDecoder {
  class JWTError : public portica::KitError {
   public:
    enum class Code { base64DecodingFailed, unexpectedJSONFormat, invalidToken };

    explicit JWTError(Code code) : code_(code) {}
    Code code() const { return code_; }
    // The case's name; the error carries no message of its own.
    const char* what() const noexcept override;
    std::string_view typeName() const override { return "Core.JWTTokenDecoder.JWTError"; }
    bool operator==(const JWTError& other) const { return code_ == other.code_; }

   private:
    Code code_;
  };

  // Throws JWTError: invalidToken (not three parts; a header that is not
  // base64 or not an object with a string "alg"; a signature that is not
  // base64url), base64DecodingFailed (a body that is not base64),
  // unexpectedJSONFormat (a body that is JSON but not an object);
  // platform::DecodingError for a body that is not JSON or lacks a required
  // claim, carrying nothing read from the body.
  static JWTToken decode(std::string_view token);
};

}  // namespace core

template <>
struct std::hash<core::JWTTokenDecoder::JWTError> {
  std::size_t operator()(const core::JWTTokenDecoder::JWTError& error) const noexcept {
    return std::hash<int>{}(static_cast<int>(error.code()));
  }
};
