/*
 * Holds whether analytics is off and which logging levels are chosen, set once by the constructor
 * and read back by encode.
 */
#pragma once
// The analytics switches of a run.

#include <set>

#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {

#define EVENTLINE_LOGGING_LEVEL_CASES(X) \
  X(debug, "Debug")                      \
  X(info, "Info")                        \
  X(error, "Error")                      \
  X(warn, "Warn")                        \
  X(fatal, "Fatal")

class AnalyticsConfiguration {
 public:
  enum class LoggingLevel { EVENTLINE_LOGGING_LEVEL_CASES(PLATFORM_ENUM_CASE) };

  AnalyticsConfiguration(bool analyticsDisabled, std::set<LoggingLevel> loggingLevel);

  void encode(platform::Encoder& encoder) const;

 private:
  bool analyticsDisabled_;
  // A set keeps a repeated level once and iterates in enumerator order, so error comes before
  // warn.
  std::set<LoggingLevel> loggingLevel_;
};

// Stands outside the class because it needs the finished nested enum by its qualified name.
PLATFORM_RAW_VALUES(AnalyticsConfiguration::LoggingLevel, EVENTLINE_LOGGING_LEVEL_CASES)

}  // namespace eventline
