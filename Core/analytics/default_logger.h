#pragma once
// The kit's logger. A call does only this on the caller's thread: runs the
// message, reads the clock and the current module, and pushes the record
// onto the logger's list of pending records, and returns at once. One task
// on the log queue at a time takes the pending records, builds each (merging
// the error's metadata into the caller's) and prints them in the order of
// the calls; a call submits that task only when none is under way, so a
// burst of calls wakes the queue once.
//
// Loggers are plain values; copies share their pending records.

#include <memory>

#include "Core/analytics/log_printing.h"
#include "Core/analytics/logger_label.h"
#include "Core/analytics/logging.h"
#include "Core/foundation/current_module_info_provider.h"
#include "platform/dispatch/dispatch_queue.h"

namespace core {

class DefaultLogger : public Logging {
 public:
  // Without a queue, the process-wide utility queue; without a provider,
  // records carry no module information.
  DefaultLogger(
      LoggerLabel label, std::shared_ptr<LogPrinting> printer,
      std::shared_ptr<platform::DispatchQueue> logQueue = nullptr,
      std::shared_ptr<const CurrentModuleInfoProviding> currentModuleInfoProvider = nullptr);

  using Logging::log;
  void log(Level level, std::exception_ptr error, LogMessageProducer message, UntypedMap metadata,
           SourceLocation location) const override;

  LoggerLabel label;
  std::shared_ptr<LogPrinting> printer;
  std::shared_ptr<platform::DispatchQueue> logQueue;
  std::shared_ptr<const CurrentModuleInfoProviding> currentModuleInfoProvider;

 private:
  class PendingRecords;
  std::shared_ptr<PendingRecords> pending_;
};

// The caller's metadata with the error's added for keys it does not have:
// an error object's "code", "domain" and "userInfo", else one entry "error"
// with the type's name, a full stop and the error's description.
UntypedMap mergedMetadata(UntypedMap callerMetadata, const std::exception_ptr& error);

}  // namespace core
