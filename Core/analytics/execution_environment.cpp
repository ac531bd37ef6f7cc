/*
 * Detects a test run from environment variables, and gives assertions a failure hook that only
 * triggers this detection.
 */
#include "Core/analytics/execution_environment.h"

#include "platform/environment/process_info.h"

namespace core {

bool ExecutionEnvironment::isRunningTests() {
  // The static is initialised once, even with concurrent first callers.
  static const bool runningTests = [] {
    for (const char* name :
         {"XCTestConfigurationFilePath", "XCTestBundlePath", "XCTestSessionIdentifier"}) {
      if (platform::ProcessInfo::environmentValue(name)) return true;
    }
    return false;
  }();
  return runningTests;
}

void SDKAssertion::failure(LogMessageProducer, std::source_location) {
  ExecutionEnvironment::isRunningTests();
}

}  // namespace core
