/*
 * Fetches the remote configuration through the API client and lays the developer's feature flags
 * over it. The repository passes client errors on untouched; loadConfiguration is where they are
 * sorted into pin mismatches and the public error.
 */
#include "Core/configuration/sdk_configuration_repository.h"

#include <exception>

#include "Core/foundation/error_description.h"
#include "Core/network/sdk_config_request.h"
#include "Core/network/session_configuration.h"
#include "platform/coding/uuid.h"
#include "public-api/idv_error.h"

namespace core {

JSON SDKConfigurationRepository::loadSDKConfiguration(std::stop_token stopToken) const {
  return pralixNetworking_->send<JSON>(SDKConfigRequest(), std::move(stopToken));
}

JSON loadConfiguration(const SDKConfigurationRepository& repository,
                       const std::optional<SDKOverrides>& overrides, std::stop_token stopToken) {
  JSON configuration;
  try {
    configuration = repository.loadSDKConfiguration(std::move(stopToken));
  } catch (...) {
    // A pin mismatch is reported as such, not as a configuration failure.
    if (isCertificatePinningFailure(std::current_exception())) throw;
    throw portica::IdvError(
        portica::IdvErrorType::initialisationInvalid,
        "Failed to load configuration: " + errorDescription(std::current_exception()),
        platform::UUID());
  }
  // Merged last so that a flag wins over the remote value: remote {"a": {"x": 1, "y": 2}} with
  // flags {"a": {"x": 3}} gives {"a": {"x": 3, "y": 2}}.
  if (overrides && overrides->featureFlags) {
    configuration = configuration.deepMerging(*overrides->featureFlags);
  }
  return configuration;
}

}  // namespace core
