#pragma once
// The view inside a screen that a button event refers to.

#include "platform/coding/raw_value.h"

namespace eventline {

// Shared with ViewDismissalEvent::View, a distinct type with the same cases.
#define EVENTLINE_ANALYTICS_VIEW_NAME_CASES(X) \
  X(qualityWarning, "QualityWarning")          \
  X(fallback, "Fallback")                      \
  X(previewWarning, "PreviewWarning")          \
  X(previewError, "PreviewError")              \
  X(validationError, "ValidationError")        \
  X(error, "Error")                            \
  X(warning, "Warning")                        \
  X(alignmentStatus, "AlignmentStatus")        \
  X(captureStatus, "CaptureStatus")            \
  X(imageQualityStatus, "ImageQualityStatus")  \
  X(timeout, "Timeout")                        \
  X(tooFast, "TooFast")                        \
  X(multipleFacesDetected, "MultipleFacesDetected")

enum class AnalyticsViewName { EVENTLINE_ANALYTICS_VIEW_NAME_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(AnalyticsViewName, EVENTLINE_ANALYTICS_VIEW_NAME_CASES)

}  // namespace eventline
