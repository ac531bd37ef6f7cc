#pragma once
// How the integrator set the run up, as the analytics context reports it.

#include <memory>

#include "Core/analytics/analytics_config_helper.h"
#include "Core/analytics/callback_config_helper.h"
#include "Core/analytics/language_info_helping.h"
#include "Core/analytics/orchestration_config_helper.h"
#include "Core/analytics/ui_configuration_helper.h"
#include "analytics-events/configuration.h"

namespace core {

struct ConfigurationMapper {
  AnalyticsConfigHelper analyticsConfigHelper;
  CallbackConfigHelper callbackConfigHelper;
  OrchestrationConfigHelper orchestrationConfigHelper;
  UIConfigurationHelper uiConfigHelper;
  std::shared_ptr<const LanguageInfoHelping> languageInfoHelper;

  // The logging level is always "info"; cross-device, the client domain and
  // the script host are never reported.
  eventline::Configuration makeConfiguration() const;
};

}  // namespace core
