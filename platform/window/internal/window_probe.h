#pragma once
// What tests of the window observe besides its public face: the events it
// hands to the event model and where its content sits in the desktop's
// window (below the title bar the toolkit draws).

#include <functional>
#include <variant>

#include "platform/ui/input/events.h"
#include "platform/window/desktop_window.h"

namespace platform::window::detail {

using DeliveredInput = std::variant<ui::PointerEvent, ui::ScrollEvent, ui::TextInputEvent>;

// Hears each event after the event model had it; empty to stop.
void setInputObserver(std::function<void(const DeliveredInput&)> observer);

// The content's origin in the toplevel window, in points.
ui::Point contentOrigin(const DesktopWindow& window);

}  // namespace platform::window::detail
