#include "platform/ui/input/keyboard_focus.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/containers.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/input/event_dispatch.h"
#include "platform/ui/input/window_elements.h"
#include "platform/ui/node.h"
#include "platform/ui/screen_updates.h"
#include "platform/ui/view_tree.h"

namespace platform::ui {
namespace {

using controllers::Window;

// Where the focus stands among the elements: the one it was moved to (or
// the covered one it returned to), else a text field the pointer gave the
// caret.
std::optional<std::size_t> current(Window& window, const std::vector<WindowElement>& focusable) {
  if (auto index = keyboardFocusIndex(window, focusable)) return index;
  for (std::size_t i = 0; i < focusable.size(); ++i) {
    const auto& element = focusable[i];
    if (element.editsText && element.tree->keyboardFocus() == element.node->node) return i;
  }
  return std::nullopt;
}

// How far to scroll so that [from, to) shows in [start, end); its start
// when it does not fit.
double distanceIntoSight(double from, double to, double start, double end) {
  if (from < start) return from - start;
  if (to > end) return std::min(to - end, from - start);
  return 0;
}

// Each scroll view around the node, the innermost first, moves it into its
// visible frame.
void scrollIntoSight(ViewTree& tree, const NodeLink& link) {
  if (!link.node) return;
  Rect target = link.node->frame();
  bool scrolled = false;
  for (Node* ancestor = link.node->parent(); ancestor; ancestor = ancestor->parent()) {
    const auto* scroll = dynamic_cast<const ScrollViewImpl*>(&ancestor->impl());
    if (!scroll) continue;
    const Rect visible = ancestor->frame();
    const Point before = ScrollViewImpl::offset(*ancestor);
    Point wanted = before;
    if (scroll->axis() == Axis::vertical) {
      wanted.y += distanceIntoSight(target.y, target.maxY(), visible.y, visible.maxY());
    } else {
      wanted.x += distanceIntoSight(target.x, target.maxX(), visible.x, visible.maxX());
    }
    if (wanted == before) continue;
    ScrollViewImpl::scrollTo(*ancestor, wanted);
    const Point after = ScrollViewImpl::offset(*ancestor);
    // The content moved under the outer scroll views too.
    target.x -= after.x - before.x;
    target.y -= after.y - before.y;
    scrolled = true;
  }
  if (!scrolled) return;
  tree.setNeedsLayout();
  tree.update();
}

// Before the focus moves on from `from`: a focus the window no longer shows
// was covered (an alert came over it) and is kept to come back to; moving
// on from a covered focus that shows again forgets it and what covered it.
void rememberCoveredFocus(Window& window, const std::vector<WindowElement>& focusable,
                          std::optional<std::size_t> from) {
  const auto& key = window.keyboardFocus();
  if (!key) return;
  // `from` is the focus itself whenever the window shows it.
  if (from && sameElement(focusable[*from].key, *key)) return;
  auto& covered = window.coveredKeyboardFocus();
  for (auto it = covered.rbegin(); it != covered.rend(); ++it) {
    if (from && sameElement(**it, focusable[*from].key)) {
      covered.erase(std::prev(it.base()), covered.end());
      return;
    }
  }
  // What went for good is no place to come back to.
  std::erase_if(covered, [](const auto& kept) { return kept->owner.expired(); });
  covered.push_back(key);
}

}  // namespace

bool moveKeyboardFocus(Window& window, FocusMove move, FocusEnds ends) {
  auto keep = window.shared_from_this();
  std::vector<WindowElement> focusable;
  for (auto& element : windowElements(window)) {
    if (element.takesFocus()) focusable.push_back(std::move(element));
  }
  if (focusable.empty()) {
    clearKeyboardFocus(window);
    return false;
  }
  const std::size_t count = focusable.size();
  const auto from = current(window, focusable);
  const bool atEnd = from && *from == (move == FocusMove::next ? count - 1 : 0);
  if (atEnd && ends == FocusEnds::leave) {
    endEditing(window);
    clearKeyboardFocus(window);
    return false;
  }
  std::size_t to = 0;
  if (move == FocusMove::next) {
    to = from ? (*from + 1) % count : 0;
  } else {
    to = from ? (*from + count - 1) % count : count - 1;
  }
  const WindowElement& target = focusable[to];
  endEditing(window);
  rememberCoveredFocus(window, focusable, from);
  window.keyboardFocus() = std::make_shared<const WindowElementKey>(target.key);
  if (target.editsText) target.activate();
  if (target.tree && target.node) scrollIntoSight(*target.tree, *target.node);
  setNeedsDisplay();
  return true;
}

bool activateKeyboardFocus(Window& window) {
  auto keep = window.shared_from_this();
  if (transitionRunning(window)) return false;
  const auto focused = keyboardFocusedElement(window);
  if (!focused) return false;
  focused->activate();
  return true;
}

bool escapeWithKeyboard(Window& window) {
  auto keep = window.shared_from_this();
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
  window.coveredKeyboardFocus().clear();
  if (!window.keyboardFocus()) return;
  window.keyboardFocus().reset();
  setNeedsDisplay();
}

}  // namespace platform::ui
