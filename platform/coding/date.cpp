/*
 * Reads the system clock as fractional seconds since 1970, its epoch in C++20.
 */
#include "platform/coding/date.h"

namespace platform {

Date Date::now() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return Date(std::chrono::duration<double>(since).count());
}

}  // namespace platform
