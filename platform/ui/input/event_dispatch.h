#pragma once
// Hands input to what is under it in a window: the deepest view that takes
// the event, its gesture recognisers, a hosted declarative tree or a
// platform view. Events over hidden or disabled views, over what a
// full-screen presentation covers, or during a transition, are ignored.
// Main thread only.

#include <string>

#include "platform/ui/input_events.h"

namespace platform::ui::controllers {
class Window;
}

namespace platform::ui {

// Whether something took the event.
bool sendPointerEvent(controllers::Window& window, const PointerEvent& event);
bool sendScrollEvent(controllers::Window& window, const ScrollEvent& event);
// To the view with keyboard focus; false when none has it.
bool sendTextInputEvent(controllers::Window& window, const TextInputEvent& event);
// Whether a controller of the window takes part in a transition: what moves
// is not where it will be, so input waits for its end.
bool transitionRunning(const controllers::Window& window);
// What is selected in the view with keyboard focus (for the clipboard);
// empty when nothing is.
std::string selectedText(const controllers::Window& window);
// Whether a view of the window has keyboard focus (the window shows its
// input method then).
bool hasKeyboardFocus(const controllers::Window& window);
// Ends the editing of every text field of the window.
void endEditing(controllers::Window& window);

}  // namespace platform::ui
