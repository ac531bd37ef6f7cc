#include "platform/window/internal/event_time.h"

#include <algorithm>

namespace platform::window::detail {
namespace {

// Longer than any event waits for a busy main loop: a stamp further back
// than this from the machine's clock comes from a clock of its own.
constexpr gint32 longestWait = 60 * 1000;
// The server reads its clock coarsely: a stamp may lead ours by a tick.
constexpr gint32 clockSlack = 10;

}  // namespace

EventTime eventTime(GdkEvent* event) {
  return {gdk_event_get_time(event), g_get_monotonic_time()};
}

gint64 microsecondsBetween(const EventTime& earlier, const EventTime& later) {
  if (earlier.stamp == later.stamp) return later.handled - earlier.handled;
  // The stamps wrap every 49.7 days.
  return gint64{static_cast<gint32>(later.stamp - earlier.stamp)} * 1000;
}

gint64 monotonicTime(const EventTime& time) {
  const auto now = static_cast<guint32>(time.handled / 1000);
  const auto age = static_cast<gint32>(now - time.stamp);
  if (time.stamp == 0 || age < -clockSlack || age > longestWait) return time.handled;
  return time.handled - gint64{std::max(age, 0)} * 1000;
}

}  // namespace platform::window::detail
