/*
 * Gathers the helpers' answers into a new configuration value on each call.
 */
#include "Core/analytics/configuration_mapper.h"

namespace core {

eventline::Configuration ConfigurationMapper::makeConfiguration() const {
  using eventline::AnalyticsConfiguration;
  // Arguments go by position, and the three std::nullopt stand for the values that are never
  // reported. The language helper is dereferenced unchecked, so it must be set.
  return eventline::Configuration(
      AnalyticsConfiguration(analyticsConfigHelper.isAnalyticsDisabled,
                             {AnalyticsConfiguration::LoggingLevel::info}),
      eventline::CallbackConfiguration(callbackConfigHelper.isMediaCallbackConfigured,
                                       callbackConfigHelper.isUserAnalyticsCallbackConfigured),
      std::nullopt, uiConfigHelper.makeUIConfiguration(),
      orchestrationConfigHelper.makeOrchestrationConfiguration(),
      languageInfoHelper->languageInformation(), std::nullopt, std::nullopt);
}

}  // namespace core
