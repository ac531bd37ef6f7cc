#pragma once
// The class of an analytics event: it decides whether the event may be
// uploaded under the analytics switches in force.

#include "platform/coding/raw_value.h"

namespace eventline {

#define EVENTLINE_EVENT_TYPE_CASES(X) \
  X(essential, "Essential")           \
  X(behavioural, "Behavioural")

enum class EventType { EVENTLINE_EVENT_TYPE_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(EventType, EVENTLINE_EVENT_TYPE_CASES)

}  // namespace eventline
