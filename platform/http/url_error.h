#pragma once
// Transport failures of the URL session.

#include <exception>
#include <string>

namespace platform {

class URLError : public std::exception {
 public:
  enum class Code {
    cancelled,
    timedOut,
    unsupportedURL,
    cannotFindHost,
    cannotConnectToHost,
    networkConnectionLost,
    secureConnectionFailed,
    serverCertificateUntrusted,
    // The server's public key matched none of the pins.
    publicKeyPinMismatch,
    badServerResponse,
    // A redirect to another scheme, host or port.
    redirectRefused,
    // More redirects in a row than the session follows (a loop).
    tooManyRedirects,
    // The method or a header field cannot be sent as it stands.
    invalidRequest,
    // The response body is larger than the session allows.
    dataLengthExceedsMaximum,
    unknown,
  };

  URLError(Code code, std::string failingURL, std::string detail);

  Code code() const { return code_; }
  // Whole, as requested; what() names it without user information or query.
  const std::string& failingURL() const { return failingURL_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  Code code_;
  std::string failingURL_;
  std::string what_;
};

}  // namespace platform
