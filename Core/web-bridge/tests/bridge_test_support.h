#pragma once
// Helpers shared by the web-bridge tests: a logger that keeps every record,
// and short ways to write the values a page posts.

#include <mutex>
#include <string>
#include <vector>

#include "Core/analytics/logging.h"
#include "Core/foundation/untyped_value.h"
#include "platform/coding/raw_value.h"

namespace core::bridge_testing {

// Keeps "<level> <message>" of every record, synchronously.
class BridgeLogRecorder final : public Logging {
 public:
  void log(Level level, std::exception_ptr, LogMessageProducer message, UntypedMap,
           SourceLocation) const override {
    std::lock_guard lock(mutex_);
    records_.push_back(std::string(platform::rawValue(level)) + " " + message().value);
  }
  std::vector<std::string> records() const {
    std::lock_guard lock(mutex_);
    return records_;
  }
  // Every record joined, for searching what no record may hold.
  std::string allText() const {
    std::string text;
    for (const auto& record : records()) text += record + "\n";
    return text;
  }

 private:
  mutable std::mutex mutex_;
  mutable std::vector<std::string> records_;
};

// What the page's true and false arrive as: the boolean singletons.
inline UntypedValue jsTrue() {
  return NumberObject::boolean(true);
}
inline UntypedValue jsFalse() {
  return NumberObject::boolean(false);
}
inline UntypedValue jsNumber(std::int64_t value) {
  return NumberObject::integer(value);
}

}  // namespace core::bridge_testing
