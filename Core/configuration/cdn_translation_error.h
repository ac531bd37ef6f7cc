#pragma once
// Failures of the content host's translation files. They carry no text of
// their own: the log message that goes with each says what happened.

#include <string_view>

#include "platform/coding/raw_value.h"
#include "public-api/kit_error.h"

namespace core {

class CDNTranslationError : public portica::KitError {
 public:
#define CORE_CDN_TRANSLATION_ERROR_CASES(X) \
  X(incorrectURL)                           \
  X(wrongJsonFormat)                        \
  X(wrongJsonType)                          \
  X(unexpectedResponse)                     \
  X(notFound)                               \
  X(invalidIndexURL)
  enum class Kind { CORE_CDN_TRANSLATION_ERROR_CASES(PLATFORM_ENUM_CASE) };

  explicit CDNTranslationError(Kind kind) : kind_(kind) {}

  Kind kind() const {
    return kind_;
  }
  // The case's name.
  const char* what() const noexcept override;
  std::string_view typeName() const override {
    return "Core.CDNTranslationError";
  }

 private:
  Kind kind_;
};

PLATFORM_RAW_VALUES(CDNTranslationError::Kind, CORE_CDN_TRANSLATION_ERROR_CASES)

}  // namespace core
