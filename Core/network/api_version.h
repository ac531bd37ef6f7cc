#pragma once
// The versions of the verification service's API, the first segment of every
// request path.

#include "platform/coding/raw_value.h"

namespace core {

#define CORE_API_VERSION_CASES(X) \
  X(v3)                           \
  X(v3_2, "v3.2")                 \
  X(v3_3, "v3.3")                 \
  X(v3_4, "v3.4")                 \
  X(v3_5, "v3.5")                 \
  X(v3_6, "v3.6")                 \
  X(v4)                           \
  X(v5)

enum class ApiVersion { CORE_API_VERSION_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(ApiVersion, CORE_API_VERSION_CASES)

}  // namespace core
