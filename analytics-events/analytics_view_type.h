#pragma once
// Whether a view fills the screen or is a part of it. No record carries it
// yet; it completes the vocabulary.

#include "platform/coding/raw_value.h"

namespace eventline {

#define EVENTLINE_ANALYTICS_VIEW_TYPE_CASES(X) \
  X(fullScreen, "FullScreen")                  \
  X(component, "Component")

enum class AnalyticsViewType { EVENTLINE_ANALYTICS_VIEW_TYPE_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(AnalyticsViewType, EVENTLINE_ANALYTICS_VIEW_TYPE_CASES)

}  // namespace eventline
