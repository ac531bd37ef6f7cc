#include "Core/analytics/default_logger.h"

#include <atomic>
#include <memory>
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

// Records logged and not yet printed: a list callers push onto without a
// lock, taken whole by the one task that prints them. `head_` is null when
// no task is under way, `idle()` when one is and nothing waits; the caller
// whose push finds null submits the task.
class DefaultLogger::PendingRecords
    : public std::enable_shared_from_this<DefaultLogger::PendingRecords> {
 public:
  struct Entry {
    Entry* next = nullptr;
    PrintableLog record;
    SourceLocation location;
    LoggerLabel label;
    std::shared_ptr<LogPrinting> printer;
  };

  ~PendingRecords() { release(head_.load(std::memory_order_acquire)); }

  void push(std::unique_ptr<Entry> entry, platform::DispatchQueue& queue) {
    Entry* added = entry.release();
    Entry* old = head_.load(std::memory_order_relaxed);
    do {
      added->next = old;
    } while (!head_.compare_exchange_weak(old, added, std::memory_order_release,
                                          std::memory_order_relaxed));
    if (old == nullptr) queue.async([self = shared_from_this()] { self->printAll(); });
  }

 private:
  static Entry* idle() {
    static Entry marker;
    return &marker;
  }

  static void release(Entry* list) {
    while (list != nullptr && list != idle()) delete std::exchange(list, list->next);
  }

  // Prints until the list stays empty; records pushed meanwhile are this
  // task's too.
  void printAll() {
    for (;;) {
      Entry* taken = head_.exchange(idle(), std::memory_order_acquire);
      if (taken == idle()) {
        Entry* expected = idle();
        if (head_.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel)) return;
        continue;
      }
      // Pushed newest first: turned round, oldest first.
      Entry* ordered = nullptr;
      while (taken != nullptr && taken != idle()) {
        Entry* next = taken->next;
        taken->next = ordered;
        ordered = taken;
        taken = next;
      }
      while (ordered != nullptr) {
        const std::unique_ptr<Entry> entry(std::exchange(ordered, ordered->next));
        print(*entry);
      }
    }
  }

  static void print(Entry& entry) {
    PrintableLog& record = entry.record;
    record.place = PrintableLog::Place::from(entry.location);
    record.labels = {entry.label};
    record.metadata = mergedMetadata(std::move(record.metadata), record.error);
    if (!entry.printer) return;
    // A printer's failure must not reach the queue, which would stop the
    // process: logging never fails.
    try {
      entry.printer->print(record);
    } catch (...) {
    }
  }

  std::atomic<Entry*> head_{nullptr};
};

DefaultLogger::DefaultLogger(
    LoggerLabel label, std::shared_ptr<LogPrinting> printer,
    std::shared_ptr<platform::DispatchQueue> logQueue,
    std::shared_ptr<const CurrentModuleInfoProviding> currentModuleInfoProvider)
    : label(label),
      printer(std::move(printer)),
      logQueue(logQueue ? std::move(logQueue) : platform::globalQueue()),
      currentModuleInfoProvider(std::move(currentModuleInfoProvider)),
      pending_(std::make_shared<PendingRecords>()) {}

void DefaultLogger::log(Level level, std::exception_ptr error, LogMessageProducer message,
                        UntypedMap metadata, SourceLocation location) const {
  auto entry = std::make_unique<PendingRecords::Entry>();
  PrintableLog& record = entry->record;
  record.level = level;
  record.log = std::move(message().value);
  record.generatedAt = platform::Date::now();
  if (currentModuleInfoProvider) record.moduleInfo = currentModuleInfoProvider->currentModuleInfo();
  record.metadata = std::move(metadata);
  record.error = std::move(error);
  entry->location = location;
  entry->label = label;
  entry->printer = printer;
  pending_->push(std::move(entry), *logQueue);
}

}  // namespace core
