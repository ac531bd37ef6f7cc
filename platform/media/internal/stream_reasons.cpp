/*
 * Words the failures that depend on a number or on the session's error code; the fixed sentences
 * are constants in the header. Codes that call for the same words share a sentence.
 */
#include "platform/media/internal/stream_reasons.h"

#include "platform/http/url_error.h"

namespace platform::detail::reasons {

std::string tooLarge(std::uint64_t limit) {
  // Whole megabytes, rounded down: a limit of 1,572,864 bytes reads as 1 MB.
  return "Its stream is larger than the " + std::to_string(limit / (1024 * 1024)) + " MB allowed";
}

std::string status(int statusCode) {
  return "Its server answered with status " + std::to_string(statusCode);
}

std::string forError(const URLError& error, std::uint64_t limit) {
  using Code = URLError::Code;
  switch (error.code()) {
    case Code::dataLengthExceedsMaximum:
      // The only case that uses `limit`, which must be the one the session enforced for the number
      // to be right.
      return tooLarge(limit);
    case Code::redirectRefused:
      return "Its server redirected it to another origin, which is refused";
    // Its own address is http(s): only a redirect leads elsewhere.
    case Code::unsupportedURL:
      return "Its server redirected it to an address other than http or https, which is refused";
    case Code::tooManyRedirects:
      return "Its server sent too many redirects";
    case Code::serverCertificateUntrusted:
    case Code::publicKeyPinMismatch:
      return "Its server's certificate is not trusted";
    case Code::secureConnectionFailed:
      return "No secure connection to its server could be made";
    case Code::timedOut:
      return kTimedOut;
    case Code::cannotFindHost:
    case Code::cannotConnectToHost:
      return "Its server could not be reached";
    case Code::networkConnectionLost:
      return kConnectionLost;
    // Any other code gets the general sentence, so a code added later still yields a reason.
    default:
      return kUnreadable;
  }
}

}  // namespace platform::detail::reasons
