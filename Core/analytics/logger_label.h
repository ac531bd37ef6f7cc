#pragma once
// The area a logger logs for. Every logger of the kit carries exactly one.
// Labels that no part of the kit uses are there for native capture modules.

#include "platform/coding/raw_value.h"

namespace core {

#define CORE_LOGGER_LABEL_CASES(X) \
  X(core)                          \
  X(document)                      \
  X(facePhoto)                     \
  X(faceMotion)                    \
  X(faceVideo)                     \
  X(nfc)                           \
  X(decoding)                      \
  X(scopedConfig)                  \
  X(crashReporting)                \
  X(nativeExecutor)                \
  X(webExecutor)                   \
  X(webView)                       \
  X(inHouseAnalytics, "In-house analytics")

enum class LoggerLabel { CORE_LOGGER_LABEL_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(LoggerLabel, CORE_LOGGER_LABEL_CASES)

}  // namespace core
