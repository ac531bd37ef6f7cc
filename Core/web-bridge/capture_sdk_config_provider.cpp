/*
 * Turns a run's settings and one step's configuration into the payload a hosted page boots from.
 * Two entry points fill payloads of different shape, one for a module named with its version and
 * one for a workflow task. Both take the token from the same field, the context from
 * makeBridgeContext and the step's configuration from bridgeConfigurationObject. Nothing is
 * cached, so a payload shows the fields as they stand at the call.
 */
#include "Core/web-bridge/capture_sdk_config_provider.h"

#include "Core/foundation/untyped_bridging.h"
#include "Core/ui/theme/bridge_theme.h"
#include "platform/coding/key_conversion.h"

namespace core {

std::map<std::string, portica::JSONAny> bridgeConfigurationObject(const JSON& configuration) {
  if (!configuration.asObject()) return {};
  return jsonAnyDictionary(configuration.mappingKeys(
      [](const std::string& key) { return platform::convertToSnakeCase(key); }));
}

portica::ManuallyMappedBridgeBootstrap CaptureSDKConfigProvider::manuallyMappedBootstrap(
    const std::string& module, const std::string& moduleVersion, const JSON& configuration,
    const std::optional<std::string>& taskDefinitionId, const std::optional<std::string>& taskId,
    const std::optional<std::string>& workflowRunID) const {
  // The braces fill members by position: module part, context, then an empty last slot. The three
  // identifiers stay optional all the way, so a caller without a task passes none.
  return {portica::ClassicBootstrap{
              portica::ClientConfiguration{sdkToken}, bridgeConfigurationObject(configuration),
              portica::Module::hosted(module, moduleVersion),
              portica::TalvenTaskInfo{taskDefinitionId, taskId, workflowRunID}},
          makeBridgeContext(), std::nullopt};
}

portica::RawJSONBridgeBootstrap CaptureSDKConfigProvider::rawJSONBootstrap(
    const std::string& taskDefinitionId, const std::string& taskId, const JSON& configuration,
    const std::string& workflowRunID) const {
  // Here the context comes first and the empty slot is in the middle, so the two initializers
  // cannot be swapped or merged as they stand.
  return {makeBridgeContext(), std::nullopt,
          portica::TalvenBootstrap{
              portica::ClientConfiguration{sdkToken},
              portica::Talven{bridgeConfigurationObject(configuration),
                              portica::TalvenTask{taskDefinitionId, taskId}, workflowRunID}}};
}

portica::BridgeContext CaptureSDKConfigProvider::makeBridgeContext() const {
  portica::BridgeContextConfiguration configuration;
  configuration.enableBiometricCallbacks = enableBiometricCallback;
  configuration.enableCallbacks = enableMediaCallback;
  configuration.language = language;
  configuration.navigation = navigation;
  configuration.supportsBack = supportsBack;
  configuration.supportsExit = supportsExit;
  configuration.supportsExternalLink = supportsExternalLink;
  // The device theme is applied first, so the fonts are resolved on its result. The logger starts
  // out null and is dereferenced here, so it has to be set before either payload is built.
  configuration.theme =
      applyingFontSourcesResolvedForWebBridge(withDeviceThemeApplied(theme), *logger);
  configuration.translations = translations;
  // The configuration is moved from here, so further fields have to be set above. A missing
  // integration version goes out as empty text.
  return {std::move(configuration),
          portica::Integration{integrationMetadata.integration,
                               integrationMetadata.integrationVersion.value_or("")},
          portica::OS{"ios", osVersion},
          portica::Permission{shouldSkipPermissionScreen},
          portica::Platform::ios,
          sdkVersion};
}

}  // namespace core
