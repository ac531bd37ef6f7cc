#pragma once
// Metadata of a cross-platform wrapper plug-in, read by name through the
// object runtime: the wrapper ships a class whose properties name its
// platform and version.

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/object_runtime.h"

namespace core {

struct PXEnvironmentMetadata {
  std::optional<std::string> wrapperName;
  std::optional<std::string> wrapperVersion;
};

struct PXEnvironmentMetadataConfig {
  std::string metadataProviderClassName;
  std::string metadataProviderVersionPropertyName;
  std::string metadataProviderNamePropertyName;
};

struct PXRuntimePropertyValue {
  std::string propertyName;
  // Empty when the property is not available.
  std::any propertyValue;
};

struct PXRuntimePropertyReader {
  // The properties the class declares itself; its superclasses' are left out.
  static std::vector<std::string> propertiesListOfClass(const platform::RuntimeClass& runtimeClass);
  static bool isPropertyAvailable(const std::string& name,
                                  const platform::RuntimeClass& runtimeClass);
  // Reads the property from a new instance of the class (one per call) when
  // the class declares it.
  static PXRuntimePropertyValue propertyValue(const std::string& name,
                                              const platform::RuntimeClass& runtimeClass);
};

struct PXEnvironmentMetadataProvider {
  // Both values absent when the runtime has no class of the configured name.
  static PXEnvironmentMetadata environmentMetadata(
      const PXEnvironmentMetadataConfig& config,
      const platform::ObjectRuntime& runtime = platform::ObjectRuntime::shared());
};

}  // namespace core
