/*
 * Turns the caller's extra fields and the SDK's device information into a flat map of names to
 * text for an upload form. getParameters asks the factory for a DTO on each call, lays the SDK's
 * fields over a copy of the caller's, and passes each entry through fieldText, which drops what it
 * cannot express. Metadata is stricter: if it cannot be serialised, the call throws
 * UploadParameterBuilderError with the original exception attached.
 */
#include "Core/network/upload_parameter_builder.h"

#include "Core/network/json_utilities.h"
#include "Core/network/sdk_metadata_object.h"

namespace core {

namespace {

std::string describe(const std::exception_ptr& error) {
  try {
    // An exception_ptr gives no direct access to its text, so it is rethrown here to reach what().
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    return exception.what();
  } catch (...) {
    return "unknown error";
  }
}

// Gives nullopt both when serialising fails and when the text is not valid UTF-8, so getParameters
// drops that field and carries on.
std::optional<std::string> sortedJSONText(const UntypedValue& value) {
  try {
    const std::string text = sortedKeysData(value).toString();
    if (isValidUTF8(text)) return text;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

std::optional<std::string> fieldText(const UntypedValue& value) {
  if (const auto* text = value.get<std::string>()) return *text;
  if (const auto* integer = value.get<std::int64_t>()) return std::to_string(*integer);
  if (const auto* number = value.get<NumberObject>()) {
    // The singleton check keeps a boolean object from going out as a number; like a plain bool, it
    // is left out.
    if (auto integer = number->integerValue(); integer && !number->isBooleanSingleton()) {
      return std::to_string(*integer);
    }
    return std::nullopt;
  }
  if (value.is<UntypedMap>() || value.is<JSON::Object>()) return sortedJSONText(value);
  return std::nullopt;
}

}  // namespace

UploadParameterBuilderError UploadParameterBuilderError::metadataSerializationFailed(
    std::exception_ptr underlyingError) {
  // The text has to be built first, because the next statement moves underlyingError away.
  std::string description = "Failed to serialize sdk_metadata: " + describe(underlyingError);
  return UploadParameterBuilderError(std::move(underlyingError), std::move(description));
}

UploadParameterBuilder::UploadParameterBuilder(
    SDKConfigRequestDTOFactory sdkConfigRequestDTOFactory)
    : sdkConfigRequestDTOFactory_(std::move(sdkConfigRequestDTOFactory)) {}

std::map<std::string, std::string> UploadParameterBuilder::getParameters(
    const std::optional<UntypedMap>& additionalParameters,
    const std::optional<UntypedMap>& additionalSdkMetadata) const {
  const SDKConfigRequestDTO dto = sdkConfigRequestDTOFactory_();
  UntypedMap fields = additionalParameters.value_or(UntypedMap{});
  fields["sdk_source"] = dto.sdkSource;
  fields["sdk_version"] = dto.sdkVersion;

  UntypedValue metadata;
  try {
    metadata = sdkMetadataObject(dto.sdkMetadata);
  } catch (...) {
    throw UploadParameterBuilderError::metadataSerializationFailed(std::current_exception());
  }
  if (const auto* map = metadata.get<UntypedMap>()) {
    UntypedMap merged = *map;
    if (additionalSdkMetadata) {
      for (const auto& [key, value] : *additionalSdkMetadata) merged[key] = value;
    }
    std::string text;
    try {
      text = sortedKeysData(merged).toString();
    } catch (...) {
      throw UploadParameterBuilderError::metadataSerializationFailed(std::current_exception());
    }
    if (isValidUTF8(text)) fields["sdk_metadata"] = text;
  }

  std::map<std::string, std::string> parameters;
  for (const auto& [name, value] : fields) {
    if (auto text = fieldText(value)) parameters[name] = std::move(*text);
  }
  return parameters;
}

}  // namespace core
