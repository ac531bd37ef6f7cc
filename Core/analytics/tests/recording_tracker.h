#pragma once
// A tracker for tests that keeps every event it is told.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "Core/analytics/analytics_tracker_protocol.h"
#include "analytics-events/tests/event_json.h"

namespace core::testing {

// Generous: only a hang reaches it.
inline constexpr std::chrono::seconds kTrackerPatience{10};

// Keeps every event as the analytics encoder writes it; from any thread.
class RecordingTracker : public AnalyticsTrackerProtocol {
 public:
  void track(const eventline::AnalyticsEvent& event) const override {
    auto json = eventline::testing::encodeJSON(event);
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(json));
    changed_.notify_all();
  }
  void track(const UntypedMap&, const UntypedMap&) const override {}

  // Waits for at least `count` events and returns all of them.
  std::vector<nlohmann::json> waitFor(std::size_t count) const {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, kTrackerPatience, [&] { return events_.size() >= count; });
    return events_;
  }
  std::vector<nlohmann::json> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  mutable std::vector<nlohmann::json> events_;
};

}  // namespace core::testing
