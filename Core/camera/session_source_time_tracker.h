#pragma once
// The source time at which the current writing session started, if any.

#include <optional>

#include "platform/media/media_time.h"

namespace core {

class SessionSourceTimeTracking {
 public:
  virtual ~SessionSourceTimeTracking() = default;
  virtual std::optional<platform::MediaTime> sessionSourceTime() const = 0;
  virtual void setSessionSourceTime(std::optional<platform::MediaTime> time) = 0;
};

struct SessionSourceTimeTracker : SessionSourceTimeTracking {
  std::optional<platform::MediaTime> sessionSourceTime() const override { return time; }
  void setSessionSourceTime(std::optional<platform::MediaTime> value) override { time = value; }

  std::optional<platform::MediaTime> time;
};

}  // namespace core
