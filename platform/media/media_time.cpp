#include "platform/media/media_time.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace platform {

namespace {
// Products of a 64-bit value and a 32-bit timescale need more than 64 bits.
__extension__ typedef __int128 Wide;
}  // namespace

double MediaTime::seconds() const {
  if (!isValid()) return std::numeric_limits<double>::quiet_NaN();
  return static_cast<double>(value) / timescale;
}

MediaTime MediaTime::converted(std::int32_t newTimescale) const {
  if (!isValid() || newTimescale <= 0) return invalid();
  const Wide scaled = static_cast<Wide>(value) * newTimescale / timescale;
  return {static_cast<std::int64_t>(scaled), newTimescale};
}

std::strong_ordering operator<=>(const MediaTime& a, const MediaTime& b) {
  if (!a.isValid() || !b.isValid()) return a.isValid() <=> b.isValid();
  const Wide left = static_cast<Wide>(a.value) * b.timescale;
  const Wide right = static_cast<Wide>(b.value) * a.timescale;
  return left <=> right;
}

namespace {

// The sum or difference in the least common multiple of both timescales when
// it fits, else in the larger timescale (rounded towards zero).
MediaTime combine(const MediaTime& a, const MediaTime& b, int sign) {
  if (!a.isValid() || !b.isValid()) return MediaTime::invalid();
  const std::int64_t common = std::lcm<std::int64_t>(a.timescale, b.timescale);
  const std::int32_t timescale = common <= std::numeric_limits<std::int32_t>::max()
                                     ? static_cast<std::int32_t>(common)
                                     : std::max(a.timescale, b.timescale);
  const auto left = a.converted(timescale);
  const auto right = b.converted(timescale);
  return {left.value + sign * right.value, timescale};
}

}  // namespace

MediaTime operator+(const MediaTime& a, const MediaTime& b) {
  return combine(a, b, 1);
}
MediaTime operator-(const MediaTime& a, const MediaTime& b) {
  return combine(a, b, -1);
}

}  // namespace platform
