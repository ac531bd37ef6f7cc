#pragma once
// Reports the past crashes that name the kit: keeps those whose call stack
// mentions one of the module names, logs them at level fatal (which sends
// every pending error report at once) and hands them to the delegate.

#include <memory>
#include <string>
#include <vector>

#include "Core/analytics/crash_reporting.h"
#include "Core/analytics/logging.h"

namespace core {

// Keeps the reports whose stack trace, read as UTF-8, contains one of the
// names (case-sensitive); a stack that is not UTF-8 never passes, and no
// names let nothing through.
struct ModuleNameCrashReportFilter : CrashReportFiltering {
  explicit ModuleNameCrashReportFilter(std::vector<std::string> moduleNames)
      : moduleNames(std::move(moduleNames)) {}

  CrashReports filter(const CrashReports& reports) const override;

  std::vector<std::string> moduleNames;
};

class CrashReporter : public CrashReporting {
 public:
  CrashReporter(std::shared_ptr<CrashReportingDelegate> delegate,
                std::shared_ptr<CrashObserving> crashObserver,
                std::shared_ptr<const CrashReportFiltering> crashReportFilter,
                std::shared_ptr<const Logging> logger);

  std::shared_ptr<CrashReportingDelegate> delegate() const override { return delegate_; }
  void setDelegate(std::shared_ptr<CrashReportingDelegate> delegate) override {
    delegate_ = std::move(delegate);
  }

  // On the calling thread, the delegate's call included; the delegate hears
  // of the kept reports even when there are none.
  void reportCrashesIfNeeded() override;

 private:
  std::shared_ptr<CrashReportingDelegate> delegate_;
  std::shared_ptr<CrashObserving> crashObserver_;
  std::shared_ptr<const CrashReportFiltering> crashReportFilter_;
  std::shared_ptr<const Logging> logger_;
};

}  // namespace core
