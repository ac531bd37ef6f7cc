// The wall-time clock of windows: timeouts on GLib's default main context,
// the one the main queue runs on.

#include <glib.h>

#include <algorithm>

#include "platform/dispatch/sleep.h"
#include "platform/ui/clock.h"

namespace platform::ui {
namespace {

struct Timeout {
  std::shared_ptr<ScheduledWork> handle;
  std::function<void()> work;
};

gboolean fire(gpointer data) {
  auto* timeout = static_cast<Timeout*>(data);
  if (!timeout->handle->isCancelled()) timeout->work();
  return G_SOURCE_REMOVE;
}

void release(gpointer data) {
  delete static_cast<Timeout*>(data);
}

class MainLoopClock final : public Clock {
 public:
  Duration now() const override { return std::chrono::steady_clock::now() - start_; }

  std::shared_ptr<ScheduledWork> schedule(Duration delay, std::function<void()> work) override {
    auto handle = std::make_shared<ScheduledWork>();
    const auto milliseconds =
        std::chrono::ceil<std::chrono::milliseconds>(std::max(delay, Duration::zero())).count();
    GSource* source =
        g_timeout_source_new(static_cast<guint>(std::min<std::int64_t>(milliseconds, G_MAXUINT)));
    g_source_set_callback(source, fire, new Timeout{handle, std::move(work)}, release);
    g_source_attach(source, g_main_context_default());
    g_source_unref(source);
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
