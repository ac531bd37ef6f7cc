#pragma once
// Frames per second over a sliding window: tick() once per frame; a rate is
// taken at the first tick more than a second after the last one, counting
// every tick of that stretch, and a full second without ticks counts as a
// rate of 0. The last 30 rates are kept. Safe to use from any thread.

#include <functional>
#include <mutex>
#include <vector>

namespace core {

class FPSMeter {
 public:
  // On the monotonic clock.
  FPSMeter();
  // On a clock of the caller's (seconds), for tests.
  explicit FPSMeter(std::function<double()> clock);

  // The mean of the window; not a number while it is empty.
  double avgFps() const;
  // 0 while the window is empty.
  double maxFps() const;
  double currentFps() const;

  void tick();

 private:
  static constexpr std::size_t windowWidth = 30;

  mutable std::mutex mutex_;
  std::vector<double> fps_;
  int frames_ = 0;
  std::function<double()> time_;
  double prevTime_;
};

}  // namespace core
