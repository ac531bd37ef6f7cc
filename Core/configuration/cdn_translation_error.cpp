#include "Core/configuration/cdn_translation_error.h"

namespace core {

const char* CDNTranslationError::what() const noexcept {
  // Raw values are literals, so the view ends in a NUL.
  return platform::rawValue(kind_).data();
}

}  // namespace core
