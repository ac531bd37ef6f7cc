#pragma once
// What the demo's window costs while nobody uses it: the main thread's CPU
// and the window's paints over a span in which the main loop is left alone
// (`demo --idle-figures`, `scripts/demo --idle-figures`).

#include <chrono>
#include <string>

#include "platform/window/desktop_window.h"

namespace demo {

struct IdleFigures {
  // The main thread's user and system time, in the kernel's clock ticks
  // (/proc/thread-self/stat).
  long long ticks = 0;
  // Frames the window painted.
  int frames = 0;
};

// Main thread. Turns the main loop, waiting on it and never polling, until
// `span` has passed.
IdleFigures measureIdle(const platform::window::DesktopWindow& desktop,
                        std::chrono::milliseconds span);

// "before any run: 1 tick (0.01 s of CPU), 0 frames in 10 s".
std::string describe(const std::string& when, const IdleFigures& figures,
                     std::chrono::milliseconds span);

}  // namespace demo
