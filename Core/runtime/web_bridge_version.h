#pragma once
// The payload style a hosted module is started with.

#include "platform/coding/raw_value.h"

namespace core {

#define CORE_WEB_BRIDGE_VERSION_CASES(X) X(manuallyMapped) X(rawJSON)

enum class WebBridgeVersion { CORE_WEB_BRIDGE_VERSION_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(WebBridgeVersion, CORE_WEB_BRIDGE_VERSION_CASES)

}  // namespace core
