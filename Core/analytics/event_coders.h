#pragma once
// The coders of analytics uploads: dates as "yyyy-MM-dd'T'HH:mm:ss.SSSSSSXXX"
// in the given zone, both ways; keys as the event model spells them.

#include "platform/coding/date_formatter.h"
#include "platform/coding/json_decoder.h"
#include "platform/coding/json_encoder.h"

namespace core {

// The zone is the device's in the kit; tests fix one.
platform::JSONEncoder eventEncoder(platform::TimeZone timeZone = platform::TimeZone::current());
platform::JSONDecoder eventDecoder(platform::TimeZone timeZone = platform::TimeZone::current());

}  // namespace core
