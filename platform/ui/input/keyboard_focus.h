#pragma once
// The keyboard without a pointer: Tab and Shift+Tab move a focus over the
// window's elements that do something (window_elements.h), in their order,
// wrapping at the ends; Space and Return do what a tap on the focused
// element does; Escape ends the editing of a text field, else takes the
// cancel action of the alert that shows, else the close item of the bar.
// A screen that appears takes the focus on its first control
// (screen_focus.h). The window's painter rings the focused element once
// the keyboard is used, until a touch. Like touches, keys that act wait
// while a transition runs. Main thread only.

#include <memory>

namespace platform::ui::controllers {
class Window;
}

namespace platform::ui {

struct WindowElementKey;

enum class FocusMove { next, previous };
// What a move past the last element (or before the first) does: wrap to
// the other end, or leave the elements for what lies around them (a page
// the window shows beside them), taking the focus off them.
enum class FocusEnds { wrap, leave };

// Focus on a text field gives it the caret; focus anywhere else ends the
// editing of every field; focus on an element in a scroll view scrolls it
// into sight. From no focus, next goes to the first element and previous
// to the last; from a field the pointer gave the caret, on from that field.
// False when nothing in the window takes focus, or when the move left the
// elements (`FocusEnds::leave`).
bool moveKeyboardFocus(controllers::Window& window, FocusMove move,
                       FocusEnds ends = FocusEnds::wrap);
// False when nothing has focus (or a transition runs).
bool activateKeyboardFocus(controllers::Window& window);
// False when there was nothing to end or take.
bool escapeWithKeyboard(controllers::Window& window);
// A touch takes the focus away (the next Tab starts again) and its ring;
// the focus kept under what covers the window stays kept. What takes focus
// as it begins is noted, for a control the touch takes away (screen_focus.h).
void clearKeyboardFocus(controllers::Window& window);
// A click on an element that takes focus (a button, a row, a text field)
// gives it the focus, as a desktop control takes it on a click: the
// keyboard acts where the person last acted. No ring until the keyboard is
// used.
void focusOnClick(controllers::Window& window, std::shared_ptr<const WindowElementKey> clicked);
// The window shows on the desktop: its screen takes the focus as one that
// appears does, as a desktop window focuses its first control as it shows.
// A window never shown (painted for a snapshot) waits for a first Tab.
void focusAsTheWindowShows(controllers::Window& window);
// The keyboard goes to a page beside the elements: none has the focus, and
// where it stood under what covers them is kept for when that goes.
void leaveKeyboardFocus(controllers::Window& window);
// The keyboard is used: the focus shows its ring (each of the calls above
// but clearKeyboardFocus does this too).
void showKeyboardFocus(controllers::Window& window);
bool keyboardFocusShows(controllers::Window& window);
// Gives the focus to a screen that appeared since the last look
// (screen_focus.h); keyboardFocusedElement does this too.
void settleKeyboardFocus(controllers::Window& window);

}  // namespace platform::ui
