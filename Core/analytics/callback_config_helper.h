#pragma once
// Which of the integrator's optional callbacks were given, as the
// configuration context reports them.

namespace core {

struct CallbackConfigHelper {
  bool isMediaCallbackConfigured = false;
  bool isUserAnalyticsCallbackConfigured = false;
};

}  // namespace core
