#include "Core/analytics/default_logger.h"

#include <utility>

#include "Core/foundation/error_description.h"
#include "platform/dispatch/concurrent_queue.h"

namespace core {

UntypedMap mergedMetadata(UntypedMap callerMetadata, const std::exception_ptr& error) {
  if (!error) return callerMetadata;
  if (auto object = errorObject(error)) {
    callerMetadata.try_emplace("code", object->code);
    callerMetadata.try_emplace("domain", std::move(object->domain));
    callerMetadata.try_emplace("userInfo", std::move(object->userInfo));
  } else {
    callerMetadata.try_emplace("error", unqualifiedTypeName(error) + "." + errorDescription(error));
  }
  return callerMetadata;
}

DefaultLogger::DefaultLogger(
    LoggerLabel label, std::shared_ptr<LogPrinting> printer,
    std::shared_ptr<platform::DispatchQueue> logQueue,
    std::shared_ptr<const CurrentModuleInfoProviding> currentModuleInfoProvider)
    : label(label),
      printer(std::move(printer)),
      logQueue(logQueue ? std::move(logQueue) : platform::globalQueue()),
      currentModuleInfoProvider(std::move(currentModuleInfoProvider)) {}

void DefaultLogger::log(Level level, std::exception_ptr error, LogMessageProducer message,
                        UntypedMap metadata, std::source_location location) const {
  PrintableLog record;
  record.level = level;
  record.log = std::move(message().value);
  record.generatedAt = platform::Date::now();
  if (currentModuleInfoProvider) record.moduleInfo = currentModuleInfoProvider->currentModuleInfo();
  record.metadata = std::move(metadata);
  record.error = std::move(error);
  logQueue->async(
      [record = std::move(record), location, label = label, printer = printer]() mutable {
        record.place = PrintableLog::Place::from(location);
        record.labels = {label};
        record.metadata = mergedMetadata(std::move(record.metadata), record.error);
        if (!printer) return;
        // A printer's failure must not reach the queue, which would stop the
        // process: logging never fails.
        try {
          printer->print(record);
        } catch (...) {
        }
      });
}

}  // namespace core
