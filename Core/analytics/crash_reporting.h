#pragma once
// Crash reports from the system's crash diagnostics, and the interfaces of
// their observer, filter and reporter. Nothing in the kit starts observing
// or asks for a report: these are offered to the integrating application
// and to native modules. Crashes reach the service only as fatal log
// records, which the error printer sends at once.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/coding/data.h"

namespace core {

class CrashReport {
 public:
  virtual ~CrashReport() = default;
  virtual std::optional<std::string> terminationReason() const = 0;
  // The call-stack tree as JSON bytes.
  virtual const platform::Data& stackTrace() const = 0;
};

using CrashReports = std::vector<std::shared_ptr<const CrashReport>>;

// A crash as the system's diagnostics describe it.
class DiagnosticCrashReport : public CrashReport {
 public:
  DiagnosticCrashReport(std::optional<std::string> terminationReason, platform::Data stackTrace)
      : terminationReason_(std::move(terminationReason)), stackTrace_(std::move(stackTrace)) {}

  std::optional<std::string> terminationReason() const override { return terminationReason_; }
  const platform::Data& stackTrace() const override { return stackTrace_; }

 private:
  std::optional<std::string> terminationReason_;
  platform::Data stackTrace_;
};

class CrashObserving {
 public:
  virtual ~CrashObserving() = default;
  virtual CrashReports recentCrashReports() const = 0;
  virtual void startObservingCrashes() = 0;
  virtual void stopObservingCrashes() = 0;
};

class CrashReportingDelegate {
 public:
  virtual ~CrashReportingDelegate() = default;
  virtual void report(const CrashReports& crashes) = 0;
};

class CrashReportFiltering {
 public:
  virtual ~CrashReportFiltering() = default;
  virtual CrashReports filter(const CrashReports& reports) const = 0;
};

class CrashReporting {
 public:
  virtual ~CrashReporting() = default;
  virtual std::shared_ptr<CrashReportingDelegate> delegate() const = 0;
  virtual void setDelegate(std::shared_ptr<CrashReportingDelegate> delegate) = 0;
  virtual void reportCrashesIfNeeded() = 0;
};

// "[DiagnosticCrashReport(terminationReason: "SIGSEGV", stackTrace: 812 bytes), ...]":
// each report's type, termination reason ("nil" when absent) and the size of
// its stack trace, never the stack itself.
std::string crashReportsDescription(const CrashReports& reports);

}  // namespace core
