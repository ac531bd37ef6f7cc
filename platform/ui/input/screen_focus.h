#pragma once
// The focus a screen takes as it appears, as a desktop dialog gives its
// first control the focus: Return and Space act at once, without a first
// Tab. A screen is the view of the window's root controller, of a
// controller on a navigation stack, of a presented controller or an alert;
// it appears when its view comes into the window's elements or when what
// it shows is replaced whole (one tree showing one step after another).
// Main thread only.

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/input/window_elements.h"

namespace platform::ui::controllers {
class View;
class Window;
}  // namespace platform::ui::controllers

namespace platform::ui {

struct KeyboardFocusState {
  struct Screen {
    std::weak_ptr<const controllers::View> view;
    std::vector<WindowElementKey> elements;
  };
  // The screens at the last look (none before the first, which only
  // notes them: the first screen of a window that never showed on the
  // desktop waits for a first Tab).
  bool looked = false;
  std::vector<Screen> screens;
  // The screen that appeared and has not had the focus yet: it takes it
  // once a control of its own takes focus (a Continue enabled later).
  std::weak_ptr<const controllers::View> waiting;
  // The ring shows from the keyboard's first use until a touch.
  bool ringShows = false;
  // What took focus at the last look (or the last touch's down), in
  // order, with the screen (a bar's buttons: the view under the bar) that
  // showed each: where the focus goes when the focused element goes.
  struct Focusable {
    WindowElementKey key;
    std::weak_ptr<const controllers::View> place;
  };
  std::vector<Focusable> focusable;
};

KeyboardFocusState& keyboardFocusStateOf(controllers::Window& window);

// Where the focus stands among `elements`: the element the keyboard focused
// (or the covered one it returned to), else a text field the pointer gave
// the caret.
std::optional<std::size_t> currentKeyboardFocus(controllers::Window& window,
                                                const std::vector<WindowElement>& elements);

// The focus, which the window does not show now (something covers it), is
// kept to come back to once that goes.
void keepCoveredFocus(controllers::Window& window);

// The focus on `target`, from `from` where the window shows the focus now
// (none: wherever it stood is kept to come back to): editing ends, a text
// field takes the caret, scroll views bring it into sight.
void focusElement(controllers::Window& window, const WindowElement& target,
                  const WindowElement* from);

// Notes what takes focus in the window now, as a look does: a touch that
// begins notes what it begins on, for a control the touch takes away.
void noteWhatTakesFocus(controllers::Window& window);

// Looks at the window's elements (all of them, as windowElements gives
// them): a screen that appeared since the last look and does not hold the
// focus gets back the focus it had before something covered it, else its
// alert's primary action or its first control. A focused element that went
// from a screen that still shows, or takes focus no more, passes the focus
// to the nearest element that took focus beside it: the one before it,
// else the one after it.
// Nothing while a transition runs: the screen appears when it rests.
void settleKeyboardFocus(controllers::Window& window, const std::vector<WindowElement>& elements);

}  // namespace platform::ui
