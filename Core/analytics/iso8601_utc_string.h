#pragma once
// The text of a date handed to the integrator: UTC with six fraction digits,
// "2024-03-05T14:07:09.250000Z", in the POSIX locale like every other date
// the kit writes (another calendar would write another year).

#include <string>

#include "platform/coding/date.h"

namespace core {

std::string iso8601UTCString(platform::Date date);

}  // namespace core
