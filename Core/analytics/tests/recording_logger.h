#pragma once
// A logger for tests that keeps what it is told.

#include <algorithm>
#include <cstddef>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "Core/analytics/logging.h"

namespace core::testing {

// Keeps "<level> <message>" of every record, synchronously.
class RecordingLogger final : public Logging {
 public:
  void log(Level level, std::exception_ptr, LogMessageProducer message, UntypedMap,
           SourceLocation location) const override {
    std::lock_guard lock(mutex_);
    records_.push_back(std::string(platform::rawValue(level)) + " " + message().value);
    functions_.push_back(location.function_name());
  }
  std::vector<std::string> records() const {
    std::lock_guard lock(mutex_);
    return records_;
  }
  // The function each record names, in the same order.
  std::vector<std::string> functions() const {
    std::lock_guard lock(mutex_);
    return functions_;
  }
  std::size_t count(const std::string& record) const {
    const auto all = records();
    return std::count(all.begin(), all.end(), record);
  }

 private:
  mutable std::mutex mutex_;
  mutable std::vector<std::string> records_;
  mutable std::vector<std::string> functions_;
};

}  // namespace core::testing
