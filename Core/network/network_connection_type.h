/*
 * Lists the connection kinds once and builds from that list both the enum and its raw values.
 */
#pragma once
// The kind of network connection, as analytics reports it.

#include "platform/coding/raw_value.h"

namespace core {

// A C++ name cannot start with a digit, so these cases carry their text separately, as twoG does
// with "2G".
#define CORE_NETWORK_CONNECTION_TYPE_CASES(X) \
  X(twoG, "2G")                               \
  X(threeG, "3G")                             \
  X(fourG, "4G")                              \
  X(fiveG, "5G")                              \
  X(wifi)                                     \
  X(unknown)

enum class NetworkConnectionType { CORE_NETWORK_CONNECTION_TYPE_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(NetworkConnectionType, CORE_NETWORK_CONNECTION_TYPE_CASES)

}  // namespace core
