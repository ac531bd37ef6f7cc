#pragma once
// Helpers shared by the web-bridge tests: the recording logger, and short
// ways to write the values a page posts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "Core/analytics/tests/recording_logger.h"
#include "Core/foundation/untyped_value.h"

namespace core::bridge_testing {

// Keeps "<level> <message>" of every record, synchronously.
using BridgeLogRecorder = testing::RecordingLogger;

// Keeps "<level> <message>" of every record, as BridgeLogRecorder does, and
// apart each record with the error attached to it.
class BridgeErrorRecorder final : public Logging {
 public:
  void log(Level level, std::exception_ptr error, LogMessageProducer message, UntypedMap,
           SourceLocation location) const override {
    std::string record = std::string(platform::rawValue(level)) + " " + message().value;
    std::string withError = record;
    if (error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& thrown) {
        withError += " (" + std::string(thrown.what()) + ")";
      } catch (...) {
        withError += " (?)";
      }
    }
    std::lock_guard lock(mutex_);
    records_.push_back(std::move(record));
    recordsWithErrors_.push_back(std::move(withError));
    functions_.push_back(location.function_name());
  }
  std::vector<std::string> records() const {
    std::lock_guard lock(mutex_);
    return records_;
  }
  std::size_t count(const std::string& record) const {
    const auto all = records();
    return static_cast<std::size_t>(std::count(all.begin(), all.end(), record));
  }
  // "<level> <message> (<the error's what()>)" for records with an error.
  std::vector<std::string> recordsWithErrors() const {
    std::lock_guard lock(mutex_);
    return recordsWithErrors_;
  }
  // The function each record names, in the same order.
  std::vector<std::string> functions() const {
    std::lock_guard lock(mutex_);
    return functions_;
  }

 private:
  mutable std::mutex mutex_;
  mutable std::vector<std::string> records_;
  mutable std::vector<std::string> recordsWithErrors_;
  mutable std::vector<std::string> functions_;
};

// Whether every record names the function: the operation the records
// belong to, not a helper it calls.
template <class Recorder>
::testing::AssertionResult everyRecordNames(const Recorder& logger, const std::string& function) {
  for (const auto& named : logger.functions()) {
    if (named.find(function) == std::string::npos) {
      return ::testing::AssertionFailure() << "a record names " << named;
    }
  }
  return ::testing::AssertionSuccess();
}

// Every record joined, for searching what no record may hold.
inline std::string allText(const BridgeLogRecorder& logger) {
  std::string text;
  for (const auto& record : logger.records()) text += record + "\n";
  return text;
}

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
