#pragma once
// A point in time, independent of any calendar or time zone.

#include <chrono>
#include <compare>

namespace platform {

class Date {
 public:
  // Seconds between 1970-01-01T00:00:00Z and 2001-01-01T00:00:00Z.
  static constexpr double referenceDateOffset = 978307200.0;

  constexpr Date() = default;
  static Date now();
  static constexpr Date fromTimeIntervalSince1970(double seconds) { return Date(seconds); }
  static constexpr Date fromTimeIntervalSinceReferenceDate(double seconds) {
    return Date(seconds + referenceDateOffset);
  }

  constexpr double timeIntervalSince1970() const { return seconds_; }
  constexpr double timeIntervalSinceReferenceDate() const { return seconds_ - referenceDateOffset; }
  constexpr Date addingTimeInterval(double seconds) const { return Date(seconds_ + seconds); }

  auto operator<=>(const Date&) const = default;

 private:
  constexpr explicit Date(double seconds) : seconds_(seconds) {}
  double seconds_ = 0;
};

}  // namespace platform
