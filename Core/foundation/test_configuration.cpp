/*
 * Looks up one environment variable on the first call and answers from a static afterwards.
 */
#include "Core/foundation/test_configuration.h"

#include "platform/environment/process_info.h"

namespace core {

bool isRunningWithTestConfiguration() {
  static const bool value =
      platform::ProcessInfo::environmentValue("XCTestConfigurationFilePath").has_value();
  return value;
}

}  // namespace core
