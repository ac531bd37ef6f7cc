#pragma once
// What the demo's window costs while nobody uses it: the main thread's CPU,
// the main loop's turns and the window's paints over a span in which the
// main loop is left alone (`demo --idle-figures`, `scripts/demo
// --idle-figures`, and the screens-at-rest test).

#include <chrono>
#include <string>

#include "platform/window/desktop_window.h"

namespace demo {

struct IdleFigures {
  // The main thread's user and system time, in the kernel's clock ticks
  // (/proc/thread-self/stat), over the span.
  long long ticks = 0;
  // Turns of the main loop that ran something over the span, its own end
  // aside.
  int wakeUps = 0;
  // Frames the window painted from the call to the span's end.
  int frames = 0;
};

// Main thread. Waits (up to `patience`, else throws) until the window is at
// rest: the run's prefetches done (as a screen shows, the next steps' pages
// may still be loading behind it, once), its frame clock asleep and
// nothing waiting on the main loop. Then turns the main loop, waiting on it
// and never polling, until `span` has passed. A frame painted while it
// waits for the rest counts.
IdleFigures measureIdle(const platform::window::DesktopWindow& desktop,
                        std::chrono::milliseconds span, std::chrono::milliseconds patience);

// "before any run: 1 tick (0.01 s of CPU), 0 wake-ups, 0 frames in 10 s".
std::string describe(const std::string& when, const IdleFigures& figures,
                     std::chrono::milliseconds span);

}  // namespace demo
