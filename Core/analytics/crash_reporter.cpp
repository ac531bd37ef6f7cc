/*
 * Picks out the crashes whose call stack mentions one of the configured names and passes them on.
 * reportCrashesIfNeeded pulls the recent reports from the observer, runs them through the filter,
 * logs the outcome and then calls the delegate. Nothing here remembers what was already reported,
 * so a second call works on whatever the observer returns at that time.
 */
#include "Core/analytics/crash_reporter.h"

#include <algorithm>
#include <string_view>

#include "platform/text/unicode.h"

namespace core {

CrashReports ModuleNameCrashReportFilter::filter(const CrashReports& reports) const {
  CrashReports kept;
  for (const auto& report : reports) {
    const auto& bytes = report->stackTrace().bytes;
    // The view borrows the report's bytes without a copy; `reports` shares ownership of the
    // report, which keeps them alive during the search.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!platform::isValidUtf8(text)) continue;
    // A plain substring search: the name "Core" also matches a stack that mentions "CoreData".
    const bool namesAModule = std::any_of(
        moduleNames.begin(), moduleNames.end(),
        [&](const std::string& name) { return text.find(name) != std::string_view::npos; });
    if (namesAModule) kept.push_back(report);
  }
  return kept;
}

CrashReporter::CrashReporter(std::shared_ptr<CrashReportingDelegate> delegate,
                             std::shared_ptr<CrashObserving> crashObserver,
                             std::shared_ptr<const CrashReportFiltering> crashReportFilter,
                             std::shared_ptr<const Logging> logger)
    : delegate_(std::move(delegate)),
      crashObserver_(std::move(crashObserver)),
      crashReportFilter_(std::move(crashReportFilter)),
      logger_(std::move(logger)) {}

void CrashReporter::reportCrashesIfNeeded() {
  const auto kept = crashReportFilter_->filter(crashObserver_->recentCrashReports());
  if (!kept.empty()) {
    // The message captures `kept` by reference, so a logger has to run it before fatal returns, as
    // DefaultLogger's log does.
    logger_->fatal([&] {
      return "Crash diagnostics provided crashes from the past 24 hours: " +
             crashReportsDescription(kept);
    });
  } else {
    logger_->debug("No crash logs were collected in the last 24 hours");
  }
  if (delegate_) delegate_->report(kept);
}

}  // namespace core
