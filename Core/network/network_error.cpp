/*
 * Gives each kind of network error a fixed message, shared by the debug description and what().
 */
#include "Core/network/network_error.h"

namespace core {

namespace {

const char* messageOf(NetworkError::Kind kind) {
  switch (kind) {
    case NetworkError::Kind::unsuccessfulRequestError:
      return "Unsuccessful request";
    case NetworkError::Kind::urlCreatingError:
      return "Failed to create URL";
    case NetworkError::Kind::bodyEncodingError:
      return "Failed to encode body of request";
    case NetworkError::Kind::invalidHTTPResponse:
      return "Received invalid HTTP response";
    case NetworkError::Kind::responseDecodingError:
      return "Failed to decode response";
    case NetworkError::Kind::invalidSDKToken:
      return "Invalid SDK token";
  }
  // Reached only by a value that is no listed kind; without a default case, compilers can warn
  // when a new kind is left out.
  return "";
}

}  // namespace

std::string_view NetworkError::debugDescription() const {
  return messageOf(kind_);
}

const char* NetworkError::what() const noexcept {
  // The messages are string literals, so the pointer stays valid after the error is gone and
  // nothing here can throw.
  return messageOf(kind_);
}

}  // namespace core
