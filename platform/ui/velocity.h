#pragma once
// The velocity of a touch from its recent positions and their timestamps, so
// that it follows the event's time and never the machine's.

#include <chrono>
#include <deque>

#include "platform/ui/geometry.h"

namespace platform::ui {

class VelocityTracker {
 public:
  // Positions older than this no longer count: a touch that stopped before
  // lifting has no velocity.
  static constexpr std::chrono::milliseconds kWindow{100};

  void reset() { samples_.clear(); }
  void add(Point location, std::chrono::nanoseconds timestamp);
  // Points per second; zero with fewer than two positions in the window.
  Point velocity() const;

 private:
  struct Sample {
    Point location;
    std::chrono::nanoseconds timestamp;
  };
  std::deque<Sample> samples_;
};

}  // namespace platform::ui
