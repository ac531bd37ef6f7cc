#pragma once
// Builds the bootstrap payload of a hosted page from the run's settings: the
// client's token, the bridge context (platform, versions, integration,
// permissions, callbacks, language, navigation, theme and translation
// overrides) and the step's module or workflow task.
//
// The payload holds the SDK token: it goes into the page's script and
// nowhere else (no record, no description).

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Core/analytics/logging.h"
#include "Core/foundation/integration_metadata.h"
#include "Core/foundation/json.h"
#include "public-api/bridge_bootstrap.h"
#include "public-api/navigation.h"
#include "public-api/theme.h"

namespace core {

class CaptureSDKConfigProviding {
 public:
  virtual ~CaptureSDKConfigProviding() = default;

  virtual portica::ManuallyMappedBridgeBootstrap manuallyMappedBootstrap(
      const std::string& module, const std::string& moduleVersion, const JSON& configuration,
      const std::optional<std::string>& taskDefinitionId, const std::optional<std::string>& taskId,
      const std::optional<std::string>& workflowRunID) const = 0;

  virtual portica::RawJSONBridgeBootstrap rawJSONBootstrap(
      const std::string& taskDefinitionId, const std::string& taskId, const JSON& configuration,
      const std::string& workflowRunID) const = 0;
};

struct CaptureSDKConfigProvider final : CaptureSDKConfigProviding {
  std::string sdkToken;
  bool shouldSkipPermissionScreen = false;
  std::string osVersion;
  std::string sdkVersion;
  std::string language;
  bool supportsBack = false;
  bool supportsExit = false;
  bool supportsExternalLink = true;
  bool enableMediaCallback = false;
  bool enableBiometricCallback = false;
  std::optional<portica::Theme> theme;
  std::optional<std::map<std::string, std::string>> translations;
  portica::Navigation navigation{portica::NavigationBar::backAndExit};
  SDKIntegrationMetadata integrationMetadata;
  std::shared_ptr<const Logging> logger;

  // "talven" holds the task identifiers and the run that are present.
  portica::ManuallyMappedBridgeBootstrap manuallyMappedBootstrap(
      const std::string& module, const std::string& moduleVersion, const JSON& configuration,
      const std::optional<std::string>& taskDefinitionId, const std::optional<std::string>& taskId,
      const std::optional<std::string>& workflowRunID) const override;

  portica::RawJSONBridgeBootstrap rawJSONBootstrap(const std::string& taskDefinitionId,
                                                   const std::string& taskId,
                                                   const JSON& configuration,
                                                   const std::string& workflowRunID) const override;

  // Every member present but "translations", left out when there are none;
  // the theme is settled (mode, self-contained fonts) and always present.
  portica::BridgeContext makeBridgeContext() const;
};

// A step's configuration as a page reads it: an object whose keys, at every
// depth, are in snake case ("showIntro" becomes "show_intro"); anything that
// is not an object, or cannot be written, becomes {}.
std::map<std::string, portica::JSONAny> bridgeConfigurationObject(const JSON& configuration);

}  // namespace core
