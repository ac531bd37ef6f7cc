/*
 * Turns the platform writer's errors into exceptions and into nested metadata maps for reporting.
 * Both accessors read the writer's current error at each call and give an empty result when there
 * is none: a null pointer or an empty map.
 */
#include "Core/camera/platform_asset_writer.h"

#include <string>

namespace core {

std::string optionalText(const std::optional<std::string>& text) {
  return text ? "\"" + *text + "\"" : "nil";
}

UntypedMap mediaErrorMetadata(const platform::MediaError& error) {
  std::string userInfo = "[";
  for (const auto& [key, value] : error.userInfo()) {
    // Past the opening bracket the text is longer than one character, so the separator goes before
    // every pair but the first.
    if (userInfo.size() > 1) userInfo += ", ";
    userInfo += "\"" + key + "\": \"" + value + "\"";
  }
  userInfo += "]";
  UntypedMap metadata{
      {"localizedDescription", error.localizedDescription()},
      {"code", std::to_string(error.code())},
      {"domain", error.domain()},
      {"userInfo", userInfo},
      {"localizedFailureReason", optionalText(error.localizedFailureReason())},
      {"localizedRecoverySuggestion", optionalText(error.localizedRecoverySuggestion())},
  };
  // Recurses along the chain of causes, nesting one map per error; the error without a cause ends
  // it with "nil".
  if (const auto& cause = error.underlyingError()) {
    metadata["userInfoUnderlyingError"] = mediaErrorMetadata(*cause);
  } else {
    metadata["userInfoUnderlyingError"] = "nil";
  }
  if (const auto& options = error.localizedRecoveryOptions()) {
    metadata["localizedRecoveryOptions"] = UntypedArray(options->begin(), options->end());
  } else {
    metadata["localizedRecoveryOptions"] = "nil";
  }
  return metadata;
}

std::exception_ptr PlatformAssetWriter::error() const {
  const auto error = writer_->error();
  return error ? std::make_exception_ptr(*error) : nullptr;
}

UntypedMap PlatformAssetWriter::errorMetadata() const {
  const auto error = writer_->error();
  return error ? mediaErrorMetadata(*error) : UntypedMap{};
}

}  // namespace core
