/*
 * Turns ticks into a frame rate about once a second and keeps the recent rates for the readers to
 * summarise. One mutex guards all of this state, and tick() calls the clock while holding it, so a
 * supplied clock must not call back into the meter.
 */
#include "Core/camera/fps_meter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <utility>

namespace core {

namespace {

double mediaClock() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

FPSMeter::FPSMeter() : FPSMeter(mediaClock) {}

// time_ is declared before prevTime_, so the clock is already in place when the first reading is
// taken.
FPSMeter::FPSMeter(std::function<double()> clock) : time_(std::move(clock)), prevTime_(time_()) {}

double FPSMeter::avgFps() const {
  std::lock_guard lock(mutex_);
  // 0 / 0 for an empty window, as the figure is defined.
  return std::accumulate(fps_.begin(), fps_.end(), 0.0) / static_cast<double>(fps_.size());
}

double FPSMeter::maxFps() const {
  std::lock_guard lock(mutex_);
  return fps_.empty() ? 0 : *std::max_element(fps_.begin(), fps_.end());
}

double FPSMeter::currentFps() const {
  std::lock_guard lock(mutex_);
  return fps_.empty() ? 0 : fps_.back();
}

void FPSMeter::tick() {
  std::lock_guard lock(mutex_);
  const double now = time_();
  ++frames_;
  if (prevTime_ + 1.0 >= now) return;
  const double elapsed = now - prevTime_;
  fps_.push_back(frames_ / elapsed);
  // The zeros go in behind the measured rate: 3.2 s adds floor(2.2) = 2 of them, 1.6 s adds none.
  if (elapsed > 1.5)
    fps_.insert(fps_.end(), static_cast<std::size_t>(std::floor(elapsed - 1.0)), 0.0);
  if (fps_.size() > windowWidth) fps_.erase(fps_.begin(), fps_.end() - windowWidth);
  frames_ = 0;
  prevTime_ = time_();
}

}  // namespace core
