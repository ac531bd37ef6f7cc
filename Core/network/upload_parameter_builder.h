#pragma once
// The identification fields of every upload form: "sdk_source",
// "sdk_version" and "sdk_metadata", with any fields the caller adds.

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "Core/foundation/sdk_config_request_dto.h"
#include "Core/foundation/untyped_value.h"

namespace core {

class UploadParameterBuilderError : public std::exception {
 public:
  enum class Kind { metadataSerializationFailed };

  static UploadParameterBuilderError metadataSerializationFailed(
      std::exception_ptr underlyingError);

  Kind kind() const { return Kind::metadataSerializationFailed; }
  std::exception_ptr underlyingError() const { return underlyingError_; }
  // "Failed to serialize sdk_metadata: " and the underlying error's text.
  const char* what() const noexcept override { return description_.c_str(); }

 private:
  UploadParameterBuilderError(std::exception_ptr underlyingError, std::string description)
      : underlyingError_(std::move(underlyingError)), description_(std::move(description)) {}
  std::exception_ptr underlyingError_;
  std::string description_;
};

class UploadParameterBuilder {
 public:
  using SDKConfigRequestDTOFactory = std::function<SDKConfigRequestDTO()>;

  explicit UploadParameterBuilder(SDKConfigRequestDTOFactory sdkConfigRequestDTOFactory);

  // The additional parameters with the three fields set over them. Values
  // become text: strings as they are, integers in decimal, maps as compact
  // sorted-keys JSON; other kinds are left out. Additional SDK metadata
  // replaces same-named top-level entries of the device metadata.
  std::map<std::string, std::string> getParameters(
      const std::optional<UntypedMap>& additionalParameters = std::nullopt,
      const std::optional<UntypedMap>& additionalSdkMetadata = std::nullopt) const;

 private:
  SDKConfigRequestDTOFactory sdkConfigRequestDTOFactory_;
};

}  // namespace core
