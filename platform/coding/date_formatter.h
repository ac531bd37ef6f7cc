#pragma once
// Dates to and from text with a fixed pattern, always in the "en_US_POSIX"
// locale (ASCII digits, Gregorian calendar).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/coding/date.h"

namespace platform {

// A time zone is either the device's current one or a fixed offset.
class TimeZone {
 public:
  // The device's zone, from the C library (honours TZ).
  static TimeZone current();
  static TimeZone fixed(int secondsFromGMT);
  // A zone whose offset a function decides: lets tests stand in for the
  // device's zone without touching the process environment.
  static TimeZone custom(std::function<int(Date)> secondsFromGMT);

  int secondsFromGMT(Date date) const;

 private:
  explicit TimeZone(std::function<int(Date)> offset) : offset_(std::move(offset)) {}
  std::function<int(Date)> offset_;
};

// Pattern letters understood (others are copied; text in single quotes is
// literal, '' is a quote):
//   yyyy year, MM month, dd day, HH hour 0-23, mm minute, ss second,
//   S... fraction of a second with as many digits as letters,
//   Z  offset as +HHMM,  ZZZZZ and XXX offset as +HH:MM or "Z" at zero,
//   XX offset as +HHMM or "Z", X offset as +HH or "Z".
class DateFormatter {
 public:
  explicit DateFormatter(std::string pattern, TimeZone timeZone = TimeZone::current());

  const std::string& pattern() const { return pattern_; }
  std::string string(Date date) const;
  // The date the text names, or nothing when it does not match the pattern.
  // The offset written in the text, when the pattern has one, decides the
  // instant; otherwise the formatter's zone does.
  std::optional<Date> date(std::string_view text) const;

 private:
  std::string pattern_;
  TimeZone timeZone_;
};

// The internet date-time form: "2024-05-01T10:20:30Z",
// "2024-05-01T10:20:30.123+02:00".
struct ISO8601 {
  static std::string string(Date date, bool withFractionalSeconds = false);
  // Accepts the form with or without fractional seconds as asked.
  static std::optional<Date> date(std::string_view text, bool withFractionalSeconds);
};

}  // namespace platform
