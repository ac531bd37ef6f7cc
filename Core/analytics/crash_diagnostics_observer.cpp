/*
 * Past and newly delivered payloads go through the same conversion to crash reports; past ones are
 * returned to the caller, new ones are logged.
 */
#include "Core/analytics/crash_diagnostics_observer.h"

namespace core {

// Flattens the payloads: three of them with 2, 0 and 1 crashes give three reports.
CrashReports crashReports(const std::vector<platform::DiagnosticPayload>& payloads) {
  CrashReports reports;
  for (const auto& payload : payloads) {
    for (const auto& crash : payload.crashDiagnostics) {
      reports.push_back(
          std::make_shared<DiagnosticCrashReport>(crash.terminationReason, crash.callStackTree));
    }
  }
  return reports;
}

CrashDiagnosticsObserver::CrashDiagnosticsObserver(
    std::shared_ptr<platform::CrashDiagnosticsSource> source, std::shared_ptr<const Logging> logger)
    : source_(std::move(source)), logger_(std::move(logger)) {}

CrashReports CrashDiagnosticsObserver::recentCrashReports() const {
  return crashReports(source_->pastDiagnosticPayloads());
}

void CrashDiagnosticsObserver::startObservingCrashes() {
  // Starting needs a shared owner, since weak_from_this() is otherwise empty; removal below goes
  // by address instead.
  source_->addSubscriber(weak_from_this());
  logger_->debug("Crash diagnostics started collecting diagnostics");
}

void CrashDiagnosticsObserver::stopObservingCrashes() {
  source_->removeSubscriber(this);
  logger_->debug("Crash diagnostics stopped collecting diagnostics");
}

void CrashDiagnosticsObserver::didReceive(
    const std::vector<platform::DiagnosticPayload>& payloads) {
  const auto reports = crashReports(payloads);
  // Payloads without crashes must not produce a fatal record.
  if (reports.empty()) return;
  // The message block refers to the local reports, so it must not be kept beyond this call.
  logger_->fatal([&] {
    return "Crash diagnostics subscriber did receive a crash: " + crashReportsDescription(reports);
  });
}

}  // namespace core
