#pragma once
// Helpers shared by the web-bridge tests: the recording logger, and short
// ways to write the values a page posts.

#include <string>
#include <vector>

#include "Core/foundation/tests/start_up_test_support.h"
#include "Core/foundation/untyped_value.h"

namespace core::bridge_testing {

// Keeps "<level> <message>" of every record, synchronously.
using BridgeLogRecorder = start_up_testing::RecordingLogger;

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
