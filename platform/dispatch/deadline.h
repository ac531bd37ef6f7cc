#pragma once
// Time arithmetic that saturates: a sum past the end of the range stays at
// its end instead of wrapping into the past. A delay of Duration::max()
// thus means "never", never a short wait.

#include <chrono>
#include <optional>

namespace platform {

constexpr std::chrono::nanoseconds saturatingAdd(std::chrono::nanoseconds a,
                                                 std::chrono::nanoseconds b) {
  using std::chrono::nanoseconds;
  if (b > nanoseconds::zero() && a > nanoseconds::max() - b) return nanoseconds::max();
  if (b < nanoseconds::zero() && a < nanoseconds::min() - b) return nanoseconds::min();
  return a + b;
}

// When a wait of `delay` from `now` ends on the steady clock (negative
// delays end now); absent when it never ends.
inline std::optional<std::chrono::steady_clock::time_point> deadlineAfter(
    std::chrono::steady_clock::time_point now, std::chrono::nanoseconds delay) {
  using std::chrono::nanoseconds;
  if (delay <= nanoseconds::zero()) return now;
  const nanoseconds since = saturatingAdd(now.time_since_epoch(), delay);
  if (since == nanoseconds::max()) return std::nullopt;
  return std::chrono::steady_clock::time_point(
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(since));
}

}  // namespace platform
