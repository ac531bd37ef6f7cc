/*
 * Formats dates as UTC text with one formatter, built on first use and shared by later calls.
 */
#include "Core/analytics/iso8601_utc_string.h"

#include "platform/coding/date_formatter.h"

namespace core {

std::string iso8601UTCString(platform::Date date) {
  static const platform::DateFormatter formatter("yyyy-MM-dd'T'HH:mm:ss.SSSSSSXXXXX",
                                                 platform::TimeZone::fixed(0));
  return formatter.string(date);
}

}  // namespace core
