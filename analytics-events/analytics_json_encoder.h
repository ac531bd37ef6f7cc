#pragma once
// The encoder the analytics model is written with: compact JSON, keys as the
// model spells them, dates as "yyyy-MM-dd'T'HH:mm:ss.SSSSSSXXX" in the given
// zone ("Z" at offset zero, "+02:00" otherwise).

#include <string_view>

#include "platform/coding/date_formatter.h"
#include "platform/coding/json_encoder.h"

namespace eventline {

inline constexpr std::string_view analyticsDatePattern = "yyyy-MM-dd'T'HH:mm:ss.SSSSSSXXX";

// The zone is the device's in production; tests hand in a fixed one.
platform::JSONEncoder analyticsJSONEncoder(
    platform::TimeZone timeZone = platform::TimeZone::current());

}  // namespace eventline
