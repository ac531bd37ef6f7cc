#pragma once
// Whether the process runs under the platform's test runner, and the kit's
// development assertion.

#include <source_location>

#include "Core/analytics/log_message.h"

namespace core {

struct ExecutionEnvironment {
  // True when one of "XCTestConfigurationFilePath", "XCTestBundlePath" and
  // "XCTestSessionIdentifier" is set, whatever its value. Worked out on first
  // use and kept for the life of the process.
  static bool isRunningTests();
};

struct SDKAssertion {
  // Only makes sure the test-runner flag has been worked out: the message is
  // never evaluated, nothing is logged or reported.
  static void failure(LogMessageProducer message,
                      std::source_location location = std::source_location::current());
};

}  // namespace core
