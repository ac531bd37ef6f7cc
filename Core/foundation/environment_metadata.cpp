/*
 * Looks up a class by its configured name in the object runtime and reads two text properties from
 * it, the wrapper's name and version. The lookup comes first: without a class both values are
 * absent and nothing is instantiated. Otherwise each property passes a check against the declared
 * names, is read from a fresh instance, and ends as text or as absent.
 */
#include "Core/foundation/environment_metadata.h"

#include <algorithm>

namespace core {

namespace {

std::optional<std::string> stringValue(const std::any& value) {
  // The pointer form of any_cast gives null for another type or an empty value, where the
  // reference form would throw.
  if (const auto* text = std::any_cast<std::string>(&value)) return *text;
  return std::nullopt;
}

}  // namespace

std::vector<std::string> PXRuntimePropertyReader::propertiesListOfClass(
    const platform::RuntimeClass& runtimeClass) {
  return runtimeClass.declaredPropertyNames();
}

bool PXRuntimePropertyReader::isPropertyAvailable(const std::string& name,
                                                  const platform::RuntimeClass& runtimeClass) {
  const auto names = propertiesListOfClass(runtimeClass);
  return std::find(names.begin(), names.end(), name) != names.end();
}

PXRuntimePropertyValue PXRuntimePropertyReader::propertyValue(
    const std::string& name, const platform::RuntimeClass& runtimeClass) {
  PXRuntimePropertyValue result{name, {}};
  if (!isPropertyAvailable(name, runtimeClass)) return result;
  // Without an instance the value stays empty, the same result as for an undeclared property.
  if (const auto instance = runtimeClass.createInstance()) {
    result.propertyValue = runtimeClass.value(*instance, name);
  }
  return result;
}

PXEnvironmentMetadata PXEnvironmentMetadataProvider::environmentMetadata(
    const PXEnvironmentMetadataConfig& config, const platform::ObjectRuntime& runtime) {
  const auto runtimeClass = runtime.lookUpClass(config.metadataProviderClassName);
  if (!runtimeClass) return {};
  const auto version = PXRuntimePropertyReader::propertyValue(
      config.metadataProviderVersionPropertyName, *runtimeClass);
  const auto name = PXRuntimePropertyReader::propertyValue(config.metadataProviderNamePropertyName,
                                                           *runtimeClass);
  // The order follows the fields of PXEnvironmentMetadata, not the order of the reads above.
  return {stringValue(name.propertyValue), stringValue(version.propertyValue)};
}

}  // namespace core
