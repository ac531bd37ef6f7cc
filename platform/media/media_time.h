#pragma once
// A point or span on a media timeline as a rational number of seconds:
// `value / timescale`. Sample times keep the clock's own units (nanoseconds of
// the monotonic clock, or 1/44100 s for audio samples), so nothing is rounded
// on the way from the device to a file.

#include <compare>
#include <cstdint>

namespace platform {

struct MediaTime {
  std::int64_t value = 0;
  // 0 marks an invalid time (the default).
  std::int32_t timescale = 0;

  static constexpr MediaTime make(std::int64_t value, std::int32_t timescale) {
    return {value, timescale};
  }
  static constexpr MediaTime zero() { return {0, 1}; }
  static constexpr MediaTime invalid() { return {}; }

  constexpr bool isValid() const { return timescale > 0; }
  // NaN for an invalid time.
  double seconds() const;
  // The same time in another timescale, rounded towards zero.
  MediaTime converted(std::int32_t newTimescale) const;

  // Invalid times order before every valid one and equal each other; valid
  // ones compare as the numbers they stand for, exactly (1/25 == 40/1000).
  friend std::strong_ordering operator<=>(const MediaTime& a, const MediaTime& b);
  friend bool operator==(const MediaTime& a, const MediaTime& b) {
    return (a <=> b) == std::strong_ordering::equal;
  }
};

MediaTime operator+(const MediaTime& a, const MediaTime& b);
MediaTime operator-(const MediaTime& a, const MediaTime& b);

}  // namespace platform
