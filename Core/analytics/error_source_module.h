#pragma once
// The module an error report is attributed to: "Core", "Document",
// "FacePhoto", "FaceMotion", "FaceVideo", "NFC", "Unknown", or the
// deliverable that declares an error's type.

#include <exception>
#include <string>

#include "Core/analytics/logger_label.h"
#include "platform/coding/coding_fwd.h"

namespace core {

struct ErrorSourceModule {
  explicit ErrorSourceModule(std::string rawValue) : rawValue(std::move(rawValue)) {}
  // The module a label logs for: the capture labels name their module,
  // every other label is "Core".
  explicit ErrorSourceModule(LoggerLabel label);
  // The first piece of the error's qualified type name ("Core" for
  // "Core.NetworkError"); "Unknown" when there is none or it begins with
  // "__".
  explicit ErrorSourceModule(const std::exception_ptr& error);

  static ErrorSourceModule unknown() { return ErrorSourceModule(std::string("Unknown")); }

  std::string rawValue;

  void encode(platform::Encoder& encoder) const;
  bool operator==(const ErrorSourceModule&) const = default;
};

}  // namespace core
