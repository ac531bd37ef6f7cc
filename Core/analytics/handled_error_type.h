#pragma once
// The public error type an error report's error stands for, written as the
// type's case name with a capital first letter ("GenericException").

#include <exception>
#include <optional>
#include <string>

#include "platform/coding/coding_fwd.h"
#include "public-api/idv_error_type.h"

namespace core {

struct HandledErrorType {
  explicit HandledErrorType(portica::IdvErrorType type);

  // The type of an IdvError, or of the IdvError an SDKError carries; none
  // for any other error (and for a null pointer).
  static std::optional<HandledErrorType> from(const std::exception_ptr& error);

  std::string rawValue;

  void encode(platform::Encoder& encoder) const;
  bool operator==(const HandledErrorType&) const = default;
};

}  // namespace core
