#include "platform/ui/velocity.h"

namespace platform::ui {

void VelocityTracker::add(Point location, std::chrono::nanoseconds timestamp) {
  // A timestamp that goes back (a source that mixes clocks) restarts the
  // measure rather than giving a negative span.
  if (!samples_.empty() && timestamp < samples_.back().timestamp) samples_.clear();
  samples_.push_back({location, timestamp});
  while (samples_.size() > 1 && timestamp - samples_.front().timestamp > kWindow)
    samples_.pop_front();
}

Point VelocityTracker::velocity() const {
  if (samples_.size() < 2) return {};
  const Sample& first = samples_.front();
  const Sample& last = samples_.back();
  const double seconds = std::chrono::duration<double>(last.timestamp - first.timestamp).count();
  if (seconds <= 0) return {};
  return {(last.location.x - first.location.x) / seconds,
          (last.location.y - first.location.y) / seconds};
}

}  // namespace platform::ui
