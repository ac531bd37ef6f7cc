#pragma once
// What tests of the window observe besides its public face: the events it
// hands to the event model and where its content sits in the desktop's
// window (below the title bar the toolkit draws).

#include <functional>
#include <string>
#include <variant>

#include "platform/ui/input_events.h"
#include "platform/window/desktop_window.h"

namespace platform::window::detail {

using DeliveredInput = std::variant<ui::PointerEvent, ui::ScrollEvent, ui::TextInputEvent>;

// Hears each event after the event model had it; empty to stop.
void setInputObserver(std::function<void(const DeliveredInput&)> observer);

// The desktop's double-click time in milliseconds (the toolkit's setting)
// for this process, once a window opened; negative: the desktop's own again.
void setDoubleClickTime(int milliseconds);

// Reads the desktop's style anew, from the portal on the bus at
// `busAddress` (a test's private bus).
void watchDesktopStyle(const std::string& busAddress);

// contentOrigin(window), the content's origin in the toplevel window in
// points, and animationFrames(window), the frames it asked for because
// something in it animates, are declared beside the window
// (desktop_window.h).

}  // namespace platform::window::detail
