#pragma once
// The kit's logger. A call does only this on the caller's thread: runs the
// message, reads the clock and the current module; it then submits one task
// to the log queue, which builds the record (merging the error's metadata
// into the caller's) and prints it, and returns at once. On a concurrent
// queue the records of two calls may be printed in either order.
//
// Loggers are plain values: copies are independent and equivalent.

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
           std::source_location location) const override;

  LoggerLabel label;
  std::shared_ptr<LogPrinting> printer;
  std::shared_ptr<platform::DispatchQueue> logQueue;
  std::shared_ptr<const CurrentModuleInfoProviding> currentModuleInfoProvider;
};

// The caller's metadata with the error's added for keys it does not have:
// an error object's "code", "domain" and "userInfo", else one entry "error"
// with the type's name, a full stop and the error's description.
UntypedMap mergedMetadata(UntypedMap callerMetadata, const std::exception_ptr& error);

}  // namespace core
