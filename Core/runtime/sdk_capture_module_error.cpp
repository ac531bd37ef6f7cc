/*
 * Turns an error's kind into the fixed text of its enumerator, with the class name as the answer
 * for any value outside them.
 */
#include "Core/runtime/sdk_capture_module_error.h"

namespace core {

const char* SDKCaptureModuleError::what() const noexcept {
  switch (kind_) {
    case Kind::invalidModuleInput:
      return "invalidModuleInput";
    case Kind::translationsNotAvailable:
      return "translationsNotAvailable";
    case Kind::presenterNotAvailable:
      return "presenterNotAvailable";
  }
  return "SDKCaptureModuleError";
}

}  // namespace core
