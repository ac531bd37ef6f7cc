#pragma once
// The integrator's analytics switch, as the configuration context reports it.

namespace core {

struct AnalyticsConfigHelper {
  bool isAnalyticsDisabled = false;
};

}  // namespace core
