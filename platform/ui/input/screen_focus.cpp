#include "platform/ui/input/screen_focus.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "platform/ui/containers.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/screen_controllers.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/input/event_dispatch.h"
#include "platform/ui/node.h"
#include "platform/ui/screen_updates.h"
#include "platform/ui/view_tree.h"

namespace platform::ui {
namespace {

using ControllerView = controllers::View;
using controllers::ViewController;
using controllers::Window;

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
void rememberCoveredFocus(Window& window, const WindowElement* from) {
  const auto& key = window.keyboardFocus();
  if (!key) return;
  // `from` is the focus itself whenever the window shows it.
  if (from && sameElement(from->key, *key)) return;
  auto& covered = window.coveredKeyboardFocus();
  for (auto it = covered.rbegin(); it != covered.rend(); ++it) {
    if (from && sameElement(**it, from->key)) {
      covered.erase(std::prev(it.base()), covered.end());
      return;
    }
  }
  keepCoveredFocus(window);
}

// The views that are screens: the root controller's, those on a navigation
// stack, presented controllers' (alerts among them). A child of another
// controller is part of its parent's screen.
void collectScreens(const ViewController& controller, bool screen,
                    std::unordered_set<const ControllerView*>& found) {
  if (screen) {
    if (const auto& view = controller.viewIfLoaded()) found.insert(view.get());
  }
  const bool stack = dynamic_cast<const controllers::NavigationController*>(&controller) != nullptr;
  for (const auto& child : controller.children()) collectScreens(*child, stack, found);
  if (const auto& presented = controller.presentedViewController()) {
    collectScreens(*presented, true, found);
  }
}

// The screen that shows the element; none for a bar's buttons.
std::shared_ptr<const ControllerView> screenOf(
    const WindowElement& element, const std::unordered_set<const ControllerView*>& screens) {
  if (element.onBar) return nullptr;
  for (std::shared_ptr<const ControllerView> view = element.view; view; view = view->superview()) {
    if (screens.contains(view.get())) return view;
  }
  return nullptr;
}

// Where a covered focus comes back: the screen of each element, a bar's
// buttons on the screen shown under the bar (a close item that brought an
// alert has the focus again when the alert goes).
std::vector<std::shared_ptr<const ControllerView>> screensToComeBackTo(
    Window& window, const std::vector<WindowElement>& elements,
    std::vector<std::shared_ptr<const ControllerView>> screenOfElement) {
  const auto& root = window.rootViewController();
  if (!root || std::ranges::none_of(elements, &WindowElement::onBar)) return screenOfElement;
  const auto navigations = collectScreenControllers(*root).navigations;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (!elements[i].onBar) continue;
    const auto found = navigations.find(elements[i].view.get());
    if (found == navigations.end()) continue;
    if (const auto top = found->second->topViewController())
      screenOfElement[i] = top->viewIfLoaded();
  }
  return screenOfElement;
}

// Each element's screen (none for a bar's buttons).
std::vector<std::shared_ptr<const ControllerView>> screensOf(
    Window& window, const std::vector<WindowElement>& elements) {
  std::unordered_set<const ControllerView*> screenViews;
  if (const auto& root = window.rootViewController()) collectScreens(*root, true, screenViews);
  std::vector<std::shared_ptr<const ControllerView>> screenOfElement;
  screenOfElement.reserve(elements.size());
  for (const auto& element : elements) screenOfElement.push_back(screenOf(element, screenViews));
  return screenOfElement;
}

// Where an element shows: its screen, else the view under its bar.
std::shared_ptr<const ControllerView> placeOf(const WindowElement& element,
                                              const std::shared_ptr<const ControllerView>& screen) {
  return screen ? screen : element.view;
}

void noteFocusable(KeyboardFocusState& state, const std::vector<WindowElement>& elements,
                   const std::vector<std::shared_ptr<const ControllerView>>& screenOfElement) {
  state.focusable.clear();
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (elements[i].takesFocus())
      state.focusable.push_back({elements[i].key, placeOf(elements[i], screenOfElement[i])});
  }
}

// The element that takes the focus of one that went or takes it no more
// (a search's clear control, once the search is empty; a button its own
// action disabled): the nearest that took focus before it when last noted
// and still does, else the nearest after it. None while the focus shows,
// or when it went with its place (a screen that covers it or shows instead
// takes the focus as it appears).
const WindowElement* inPlaceOfGoneFocus(
    Window& window, const KeyboardFocusState& state, const std::vector<WindowElement>& elements,
    const std::vector<std::shared_ptr<const ControllerView>>& screenOfElement) {
  const auto& key = window.keyboardFocus();
  if (!key) return nullptr;
  const auto isFocus = [&](const WindowElementKey& other) { return sameElement(other, *key); };
  if (std::ranges::any_of(elements, [&](const WindowElement& element) {
        return element.takesFocus() && isFocus(element.key);
      })) {
    return nullptr;
  }
  const auto& before = state.focusable;
  const auto gone = std::ranges::find_if(before, isFocus, &KeyboardFocusState::Focusable::key);
  if (gone == before.end()) return nullptr;
  const auto place = gone->place.lock();
  bool shows = false;
  for (std::size_t i = 0; i < elements.size() && !shows; ++i)
    shows = place && placeOf(elements[i], screenOfElement[i]) == place;
  if (!shows) return nullptr;
  const auto stillTakesFocus = [&](const KeyboardFocusState::Focusable& was) {
    const auto found = std::ranges::find_if(elements, [&](const WindowElement& element) {
      return element.takesFocus() && sameElement(element.key, was.key);
    });
    return found == elements.end() ? nullptr : &*found;
  };
  for (auto it = std::make_reverse_iterator(gone); it != before.rend(); ++it) {
    if (const auto* found = stillTakesFocus(*it)) return found;
  }
  for (auto it = std::next(gone); it != before.end(); ++it) {
    if (const auto* found = stillTakesFocus(*it)) return found;
  }
  return nullptr;
}

bool holds(const std::vector<WindowElementKey>& keys, const WindowElementKey& key) {
  return std::ranges::any_of(keys, [&](const auto& held) { return sameElement(held, key); });
}

// The covered focus latest kept on `screen` (or on the bar over it), made
// the focus again: the screen shows again.
bool restoreCoveredFocus(Window& window, const std::vector<WindowElement>& elements,
                         const std::vector<std::shared_ptr<const ControllerView>>& shownOn,
                         const ControllerView& screen) {
  auto& covered = window.coveredKeyboardFocus();
  const auto screenOfElement = screensToComeBackTo(window, elements, shownOn);
  for (auto it = covered.rbegin(); it != covered.rend(); ++it) {
    for (std::size_t i = 0; i < elements.size(); ++i) {
      if (screenOfElement[i].get() != &screen || !elements[i].takesFocus() ||
          !sameElement(elements[i].key, **it)) {
        continue;
      }
      window.keyboardFocus() = *it;
      covered.erase(std::prev(it.base()), covered.end());
      if (elements[i].editsText) elements[i].activate();
      setNeedsDisplay();
      return true;
    }
  }
  return false;
}

}  // namespace

void keepCoveredFocus(Window& window) {
  auto& covered = window.coveredKeyboardFocus();
  const auto& key = window.keyboardFocus();
  if (!key) return;
  // What went for good is no place to come back to; the latest place of an
  // element is where it comes back.
  std::erase_if(
      covered, [&](const auto& kept) { return kept->owner.expired() || sameElement(*kept, *key); });
  covered.push_back(key);
}

KeyboardFocusState& keyboardFocusStateOf(Window& window) {
  auto& state = window.keyboardFocusState();
  if (!state) state = std::make_shared<KeyboardFocusState>();
  return *state;
}

std::optional<std::size_t> currentKeyboardFocus(Window& window,
                                                const std::vector<WindowElement>& elements) {
  if (auto index = keyboardFocusIndex(window, elements)) return index;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const auto& element = elements[i];
    if (element.editsText && element.takesFocus() &&
        element.tree->keyboardFocus() == element.node->node) {
      return i;
    }
  }
  return std::nullopt;
}

void focusElement(Window& window, const WindowElement& target, const WindowElement* from) {
  endEditing(window);
  rememberCoveredFocus(window, from);
  window.keyboardFocus() = std::make_shared<const WindowElementKey>(target.key);
  if (target.editsText) target.activate();
  if (target.tree && target.node) scrollIntoSight(*target.tree, *target.node);
  setNeedsDisplay();
}

void noteWhatTakesFocus(Window& window) {
  if (transitionRunning(window)) return;
  const auto elements = windowElements(window);
  noteFocusable(keyboardFocusStateOf(window), elements, screensOf(window, elements));
}

void settleKeyboardFocus(Window& window, const std::vector<WindowElement>& elements) {
  if (transitionRunning(window)) return;
  auto& state = keyboardFocusStateOf(window);
  // The screens shown, from the back, with what each shows.
  const auto screenOfElement = screensOf(window, elements);
  std::vector<KeyboardFocusState::Screen> screens;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const auto& element = elements[i];
    const auto& screen = screenOfElement[i];
    if (!screen) continue;
    auto shown =
        std::ranges::find_if(screens, [&](const auto& seen) { return seen.view.lock() == screen; });
    if (shown == screens.end()) shown = screens.insert(screens.end(), {screen, {}});
    shown->elements.push_back(element.key);
  }
  // The topmost that appeared: new, or showing none of what it showed.
  std::shared_ptr<const ControllerView> appeared;
  for (const auto& screen : screens) {
    const auto view = screen.view.lock();
    const auto before = std::ranges::find_if(
        state.screens, [&](const auto& seen) { return seen.view.lock() == view; });
    const bool replaced = before != state.screens.end() && !before->elements.empty() &&
                          std::ranges::none_of(before->elements, [&](const auto& key) {
                            return holds(screen.elements, key);
                          });
    if (before == state.screens.end() || replaced) appeared = view;
  }
  const WindowElement* inPlace =
      appeared ? nullptr : inPlaceOfGoneFocus(window, state, elements, screenOfElement);
  state.screens = std::move(screens);
  noteFocusable(state, elements, screenOfElement);
  if (!std::exchange(state.looked, true)) return;
  if (inPlace) {
    // What went is no place to come back to.
    window.keyboardFocus().reset();
    focusElement(window, *inPlace, nullptr);
  }
  if (appeared) state.waiting = appeared;
  const auto waiting = state.waiting.lock();
  if (!waiting) return;
  if (std::ranges::find(screenOfElement, waiting) == screenOfElement.end()) {
    // It went before it took the focus.
    state.waiting.reset();
    return;
  }
  const auto from = currentKeyboardFocus(window, elements);
  const bool onIt = from && screenOfElement[*from] == waiting;
  const auto& key = window.keyboardFocus();
  if (onIt && key && sameElement(elements[*from].key, *key)) {
    state.waiting.reset();
    return;
  }
  // Shown again: the focus it had before something came over it, a text
  // field with its caret again; unless the focus shows elsewhere.
  const bool shownElsewhere = from && !onIt && key && sameElement(elements[*from].key, *key);
  if (!shownElsewhere && restoreCoveredFocus(window, elements, screenOfElement, *waiting)) {
    state.waiting.reset();
    return;
  }
  if (onIt) {
    state.waiting.reset();
    return;
  }
  const WindowElement* target = nullptr;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const auto& element = elements[i];
    if (screenOfElement[i] != waiting || !element.takesFocus()) continue;
    if (!target || element.primary) target = &element;
    if (element.primary) break;
  }
  // Nothing of its own takes focus yet.
  if (!target) return;
  // Where the focus stood, the screen under this one, is kept to come back to.
  focusElement(window, *target, nullptr);
  state.waiting.reset();
}

}  // namespace platform::ui
