/*
 * Reads the device's model name, system name and system version into a fresh record, and defines
 * the constant placeholder record.
 */
#include "Core/foundation/sdk_config_request_dto.h"

namespace core {

const SystemInfo SystemInfo::placeholder{"iPhone", "iOS", "Test"};

SystemInfo SystemInfo::build(const DeviceInfoProviding& device) {
  SystemInfo info;
  info.model = device.modelName();
  info.os = device.systemName();
  info.osVersion = device.systemVersion();
  return info;
}

}  // namespace core
