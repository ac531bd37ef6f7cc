/*
 * Builds the integration record from the wrapper's metadata, filling each gap on its own: a
 * wrapper that gives a name but no version is reported with the kit's version.
 */
#include "Core/foundation/integration_metadata.h"

#include "Core/foundation/environment_metadata.h"
#include "Core/foundation/kit_identity.h"

namespace core {

SDKIntegrationMetadata IntegrationMetadataProvider::integrationMetadata() const {
  const PXEnvironmentMetadataConfig config{"PluginMetadata", "pluginVersion", "pluginPlatform"};
  const auto metadata = PXEnvironmentMetadataProvider::environmentMetadata(config);
  return {"core", metadata.wrapperName.value_or("native"),
          metadata.wrapperVersion.value_or(std::string(kitVersion))};
}

}  // namespace core
