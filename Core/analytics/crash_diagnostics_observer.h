#pragma once
// Reads past crashes from the system's crash diagnostics and, while
// observing, logs new ones at level fatal. Made shared (std::make_shared):
// the source holds it weakly while it observes.

#include <memory>
#include <vector>

#include "Core/analytics/crash_reporting.h"
#include "Core/analytics/logging.h"
#include "platform/diagnostics/crash_diagnostics.h"

namespace core {

class CrashDiagnosticsObserver : public CrashObserving,
                                 public platform::CrashDiagnosticsSubscriber,
                                 public std::enable_shared_from_this<CrashDiagnosticsObserver> {
 public:
  CrashDiagnosticsObserver(std::shared_ptr<platform::CrashDiagnosticsSource> source,
                           std::shared_ptr<const Logging> logger);

  // Every crash of the source's past payloads, in their order.
  CrashReports recentCrashReports() const override;
  void startObservingCrashes() override;
  void stopObservingCrashes() override;

  // New payloads: one fatal record listing all their crashes, whatever
  // their stacks name.
  void didReceive(const std::vector<platform::DiagnosticPayload>& payloads) override;

 private:
  std::shared_ptr<platform::CrashDiagnosticsSource> source_;
  std::shared_ptr<const Logging> logger_;
};

// The crash reports of the payloads, in order; payloads without crashes
// give none.
CrashReports crashReports(const std::vector<platform::DiagnosticPayload>& payloads);

}  // namespace core
