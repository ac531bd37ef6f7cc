#pragma once
// HTTP methods of API requests.

#include "platform/coding/raw_value.h"

namespace core {

// `delete_` carries an underscore because `delete` is a keyword.
#define CORE_REQUEST_METHOD_CASES(X) \
  X(get, "GET")                      \
  X(post, "POST")                    \
  X(put, "PUT")                      \
  X(patch, "PATCH")                  \
  X(delete_, "DELETE")

enum class RequestMethod { CORE_REQUEST_METHOD_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(RequestMethod, CORE_REQUEST_METHOD_CASES)

}  // namespace core
