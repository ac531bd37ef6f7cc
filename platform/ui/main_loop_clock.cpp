// The wall-time clock of windows: timeouts on GLib's default main context,
// the one the main queue runs on.

#include <glib.h>

#include <algorithm>

#include "platform/dispatch/deadline.h"
#include "platform/dispatch/sleep.h"
#include "platform/ui/clock.h"

namespace platform::ui {
namespace {

// A GLib timeout counts milliseconds in 32 bits (about 49 days): a longer
// wait is made of several, each re-armed for what is left.
struct Timeout {
  std::shared_ptr<ScheduledWork> handle;
  std::function<void()> work;
  std::chrono::steady_clock::time_point due;
};

void arm(Timeout* timeout);

gboolean fire(gpointer data) {
  auto* timeout = static_cast<Timeout*>(data);
  if (timeout->handle->isCancelled()) return G_SOURCE_REMOVE;
  if (std::chrono::steady_clock::now() < timeout->due) {
    arm(new Timeout(std::move(*timeout)));
    return G_SOURCE_REMOVE;
  }
  timeout->work();
  return G_SOURCE_REMOVE;
}

void release(gpointer data) {
  delete static_cast<Timeout*>(data);
}

void arm(Timeout* timeout) {
  const auto left = std::max(timeout->due - std::chrono::steady_clock::now(),
                             std::chrono::steady_clock::duration::zero());
  const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  GSource* source =
      g_timeout_source_new(static_cast<guint>(std::min<std::int64_t>(milliseconds, G_MAXUINT)));
  g_source_set_callback(source, fire, timeout, release);
  g_source_attach(source, g_main_context_default());
  g_source_unref(source);
}

class MainLoopClock final : public Clock {
 public:
  Duration now() const override { return std::chrono::steady_clock::now() - start_; }

  std::shared_ptr<ScheduledWork> schedule(Duration delay, std::function<void()> work) override {
    auto handle = std::make_shared<ScheduledWork>();
    // Work due past the end of the clock's range never runs: nothing to arm.
    const auto due = deadlineAfter(std::chrono::steady_clock::now(), delay);
    if (due) arm(new Timeout{handle, std::move(work), *due});
    return handle;
  }

  void sleepFor(Duration duration, std::stop_token stopToken) override {
    platform::sleepFor(duration, std::move(stopToken));
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace

std::shared_ptr<Clock> mainLoopClock() {
  static const auto* clock = new std::shared_ptr<Clock>(std::make_shared<MainLoopClock>());
  return *clock;
}

}  // namespace platform::ui
