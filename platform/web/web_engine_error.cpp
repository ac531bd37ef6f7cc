/*
 * Builds an error's text once, at construction, from a phrase chosen by its code and the caller's
 * detail, so what() only returns a stored string.
 */
#include "platform/web/web_engine_error.h"

#include <utility>

namespace platform {
namespace {

const char* describe(WebEngineError::Code code) {
  switch (code) {
    case WebEngineError::Code::noDisplay:
      return "no display for web views";
    case WebEngineError::Code::timedOut:
      return "page load timed out";
    case WebEngineError::Code::loadFailed:
      return "page load failed";
    case WebEngineError::Code::navigationRefused:
      return "navigation refused";
    case WebEngineError::Code::javaScriptError:
      return "JavaScript error";
    case WebEngineError::Code::cancelled:
      return "cancelled";
  }
  // Reached only by a value outside the enumerators.
  return "web engine error";
}

}  // namespace

// An empty detail drops the colon too: cancelled gives "cancelled", or "cancelled: x" with detail
// "x".
WebEngineError::WebEngineError(Code code, std::string detail)
    : code_(code), what_(std::string(describe(code)) + (detail.empty() ? "" : ": " + detail)) {}

}  // namespace platform
