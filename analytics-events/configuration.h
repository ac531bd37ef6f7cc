/*
 * Groups five mandatory sections with three optional parts: the cross-device section, the client
 * domain and the script hostname. The object owns all of them by value, so it stays valid after
 * its sources are gone.
 */
#pragma once
// How a verification run was configured, as analytics reports it. Unrelated
// to the integrator-facing configuration of the public interface.

#include <optional>
#include <string>

#include "analytics-events/analytics_configuration.h"
#include "analytics-events/callback_configuration.h"
#include "analytics-events/cross_device_configuration.h"
#include "analytics-events/language_information.h"
#include "analytics-events/orchestration_configuration.h"
#include "analytics-events/ui_configuration.h"
#include "platform/coding/coding_fwd.h"

namespace eventline {

class Configuration {
 public:
  // The last two parameters share a type, so the compiler does not notice if domain and hostname
  // are swapped.
  Configuration(AnalyticsConfiguration analytics, CallbackConfiguration callback,
                std::optional<CrossDeviceConfiguration> crossDevice, UIConfiguration ui,
                OrchestrationConfiguration orchestration, LanguageInformation languageInformation,
                std::optional<std::string> clientDomain, std::optional<std::string> scriptHostname);

  void encode(platform::Encoder& encoder) const;

 private:
  AnalyticsConfiguration analytics_;
  CallbackConfiguration callback_;
  std::optional<CrossDeviceConfiguration> crossDevice_;
  UIConfiguration ui_;
  OrchestrationConfiguration orchestration_;
  LanguageInformation languageInformation_;
  // An absent domain or hostname is distinct from an empty string.
  std::optional<std::string> clientDomain_;
  std::optional<std::string> scriptHostname_;
};

}  // namespace eventline
