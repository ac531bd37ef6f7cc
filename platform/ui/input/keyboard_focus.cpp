#include "platform/ui/input/keyboard_focus.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/containers.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/input/event_dispatch.h"
#include "platform/ui/input/screen_focus.h"
#include "platform/ui/input/window_elements.h"
#include "platform/ui/node.h"
#include "platform/ui/screen_updates.h"
#include "platform/ui/view_tree.h"

namespace platform::ui {
namespace {

using controllers::Window;

// The focus leaves the elements (for a page beside them): none has it. A
// focus the window does not show is kept with the covered ones, to come
// back to once what covers it goes.
void leaveElements(Window& window, const WindowElement* from) {
  const auto& key = window.keyboardFocus();
  if (key && !(from && sameElement(from->key, *key))) keepCoveredFocus(window);
  keyboardFocusStateOf(window).waiting.reset();
  if (!window.keyboardFocus()) return;
  window.keyboardFocus().reset();
  setNeedsDisplay();
}

}  // namespace

bool moveKeyboardFocus(Window& window, FocusMove move, FocusEnds ends) {
  auto keep = window.shared_from_this();
  auto elements = windowElements(window);
  settleKeyboardFocus(window, elements);
  keyboardFocusStateOf(window).ringShows = true;
  std::vector<WindowElement> focusable;
  for (auto& element : elements) {
    if (element.takesFocus()) focusable.push_back(std::move(element));
  }
  const auto from = currentKeyboardFocus(window, focusable);
  const WindowElement* shown = from ? &focusable[*from] : nullptr;
  if (focusable.empty()) {
    leaveElements(window, shown);
    return false;
  }
  const std::size_t count = focusable.size();
  const bool atEnd = from && *from == (move == FocusMove::next ? count - 1 : 0);
  if (atEnd && ends == FocusEnds::leave) {
    endEditing(window);
    leaveElements(window, shown);
    return false;
  }
  std::size_t to = 0;
  if (move == FocusMove::next) {
    to = from ? (*from + 1) % count : 0;
  } else {
    to = from ? (*from + count - 1) % count : count - 1;
  }
  focusElement(window, focusable[to], shown);
  keyboardFocusStateOf(window).waiting.reset();
  return true;
}

bool activateKeyboardFocus(Window& window) {
  auto keep = window.shared_from_this();
  if (transitionRunning(window)) return false;
  showKeyboardFocus(window);
  const auto focused = keyboardFocusedElement(window);
  if (!focused) return false;
  focused->activate();
  // The look a key makes: a control the action took away passes the focus
  // on before the next key, typed text included.
  settleKeyboardFocus(window);
  return true;
}

bool escapeWithKeyboard(Window& window) {
  auto keep = window.shared_from_this();
  showKeyboardFocus(window);
  if (hasKeyboardFocus(window)) {
    endEditing(window);
    return true;
  }
  if (transitionRunning(window)) return false;
  const auto elements = windowElements(window);
  // The topmost first: a sheet's Done before the screen under it.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (it->cancels && it->takesFocus()) {
      it->activate();
      return true;
    }
  }
  return false;
}

void clearKeyboardFocus(Window& window) {
  noteWhatTakesFocus(window);
  auto& state = keyboardFocusStateOf(window);
  state.waiting.reset();
  const bool shown = std::exchange(state.ringShows, false) && window.keyboardFocus();
  window.keyboardFocus().reset();
  if (shown) setNeedsDisplay();
}

void focusOnClick(Window& window, std::shared_ptr<const WindowElementKey> clicked) {
  if (!clicked) return;
  keyboardFocusStateOf(window).waiting.reset();
  window.keyboardFocus() = std::move(clicked);
}

void focusAsTheWindowShows(Window& window) {
  auto& state = keyboardFocusStateOf(window);
  // The next look sees each screen shown as one that appears.
  state.looked = true;
  state.screens.clear();
}

void leaveKeyboardFocus(Window& window) {
  auto elements = windowElements(window);
  const auto from = currentKeyboardFocus(window, elements);
  endEditing(window);
  leaveElements(window, from ? &elements[*from] : nullptr);
}

void showKeyboardFocus(Window& window) {
  auto& state = keyboardFocusStateOf(window);
  if (std::exchange(state.ringShows, true) || !window.keyboardFocus()) return;
  setNeedsDisplay();
}

bool keyboardFocusShows(Window& window) {
  return keyboardFocusStateOf(window).ringShows;
}

void settleKeyboardFocus(Window& window) {
  settleKeyboardFocus(window, windowElements(window));
}

}  // namespace platform::ui
