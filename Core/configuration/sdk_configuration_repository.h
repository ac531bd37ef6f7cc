#pragma once
// Fetches the remote SDK configuration of a run, and the start-up step that
// turns it into the run's configuration.

#include <memory>
#include <optional>
#include <stop_token>

#include "Core/configuration/sdk_overrides.h"
#include "Core/foundation/json.h"
#include "Core/network/pralix_networking.h"

namespace core {

class SDKConfigurationRepository {
 public:
  explicit SDKConfigurationRepository(std::shared_ptr<const PralixNetworking> pralixNetworking)
      : pralixNetworking_(std::move(pralixNetworking)) {}

  // The whole answer, its member names exactly as sent. Fails with the API
  // client's error, unchanged.
  JSON loadSDKConfiguration(std::stop_token stopToken = {}) const;

 private:
  std::shared_ptr<const PralixNetworking> pralixNetworking_;
};

// The configuration step of start-up: loads the remote configuration and
// deep-merges the overrides' feature flags into it (objects merge member by
// member, anything else is replaced by the flags). A failure to load becomes
// the public error initialisationInvalid, "Failed to load configuration: "
// followed by the failure's description, except a certificate-pin mismatch,
// passed on unchanged for the caller to report. Start-up registers the
// result.
JSON loadConfiguration(const SDKConfigurationRepository& repository,
                       const std::optional<SDKOverrides>& overrides,
                       std::stop_token stopToken = {});

}  // namespace core
