#pragma once
// Failures of the web engine: no display to show pages on, a page load that
// failed or ran out of time, a script that threw.

#include <exception>
#include <string>

namespace platform {

class WebEngineError : public std::exception {
 public:
  enum class Code {
    // No display could be opened (no X server or Wayland compositor).
    noDisplay,
    // The load took longer than its timeout and was stopped.
    timedOut,
    // The engine gave up on the load (unreachable host, refused connection...).
    loadFailed,
    // The navigation was refused by the view's delegate.
    navigationRefused,
    // The script threw, or its result is no JSON value.
    javaScriptError,
    // The web view went away before the answer came.
    cancelled,
  };

  WebEngineError(Code code, std::string detail);

  Code code() const { return code_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  Code code_;
  std::string what_;
};

}  // namespace platform
