#pragma once

#include <string_view>

#include "platform/coding/raw_value.h"

namespace portica {

#define PORTICA_USER_ACTION_CASES(X)        \
  X(userExit, "UserExit")                   \
  X(userConsentDenied, "ConsentDenied")     \
  X(permissionsDenied, "PermissionsDenied") \
  X(requiredNFCFlowNotCompleted, "RequiredNfcNotCompleted")

// Why the user left a flow.
enum class UserAction { PORTICA_USER_ACTION_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(UserAction, PORTICA_USER_ACTION_CASES)

// The action's text, the same as its raw value.
constexpr std::string_view value(UserAction action) {
  return platform::rawValue(action);
}

}  // namespace portica
