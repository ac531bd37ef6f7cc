#pragma once
// When a desktop event happened, from the time the display server stamped
// on it (milliseconds), rather than when the main loop got to it: an event
// waits in the queue while an action holds the loop. Servers stamp events
// with the machine's monotonic clock; one that stamps every event alike (0,
// or one time for all) or counts from elsewhere leaves the time the main
// loop handled the event. Main thread only.

#include <gdk/gdk.h>

namespace platform::window::detail {

struct EventTime {
  guint32 stamp = 0;   // the server's, in milliseconds
  gint64 handled = 0;  // g_get_monotonic_time() as the event was handled
};

// The event's time, handled now.
EventTime eventTime(GdkEvent* event);

// Microseconds from `earlier` to `later`, by their stamps unless the
// server stamped both alike; then by their handling.
gint64 microsecondsBetween(const EventTime& earlier, const EventTime& later);

// When the event happened on the monotonic clock (g_get_monotonic_time's):
// its stamp where the server's clock is the machine's, else its handling.
gint64 monotonicTime(const EventTime& time);

}  // namespace platform::window::detail
