#include "platform/ui/input/event_dispatch.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/alert_panel_layout.h"
#include "platform/ui/controllers/application.h"
#include "platform/ui/controllers/gesture_recognizer.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/navigation_bar_layout.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/navigation_item.h"
#include "platform/ui/controllers/presentation_controller.h"
#include "platform/ui/controllers/screen_controllers.h"
#include "platform/ui/controllers/view_controller.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/input/keyboard_focus.h"
#include "platform/ui/input/window_elements.h"
#include "platform/ui/tree_input.h"
#include "platform/ui/velocity.h"

namespace platform::ui {

using ControllerView = controllers::View;
using controllers::AlertController;
using controllers::GestureRecognizer;
using controllers::HostingView;
using controllers::NavigationController;
using controllers::PanGestureRecognizer;
using controllers::TapGestureRecognizer;
using controllers::ViewController;
using controllers::Window;

// A button that no view stands for (a bar's, an alert's): it acts when the
// touch lifts inside it.
struct ControlHit {
  // In the bounds of the view that shows it.
  Rect frame;
  // None for what only swallows the touch (an alert's dimming).
  std::function<void()> action;
};

// The touch in progress: the view that took its down and how it goes on.
struct WindowInputState {
  enum class Receiver { view, tree, recognizers, control };
  std::weak_ptr<ControllerView> view;
  Receiver receiver = Receiver::view;
  ControlHit control;
  std::shared_ptr<ViewTree> tree;
  TreeInput treeInput;
  // In the window's coordinates.
  Point start;
  Point last;
  VelocityTracker velocity;
  bool moved = false;
  bool panning = false;
  // The tree's control under the down: a touch that ends as a click on it
  // gives its element the focus.
  std::shared_ptr<NodeLink> tapped;
  // What the window showed as the first press of a double click went down.
  std::vector<WindowElementKey> shownAtFirstPress;
};

namespace {

struct Hit {
  std::shared_ptr<ControllerView> view;
  std::optional<ControlHit> control;
};

// Hit testing over the window's views, with what controllers show over
// their views: a navigation bar's buttons above its controller's view, an
// alert's panel over the dimmed alert view. They are laid out as the painter
// lays them out, so a tap lands on what is drawn.
class HitTester {
 public:
  explicit HitTester(Window& window)
      : measurer_(controllers::Application::shared().textMeasurer()) {
    if (const auto& root = window.rootViewController())
      controllers_ = collectScreenControllers(*root);
  }

  // The deepest visible view that contains the point (in `view`'s
  // coordinates), or the control over it.
  std::optional<Hit> hit(const std::shared_ptr<ControllerView>& view, Point point) const {
    if (!takesInput(*view) || !view->bounds().contains(point)) return std::nullopt;
    // The bar is painted over the view's subviews.
    if (auto it = controllers_.navigations.find(view.get()); it != controllers_.navigations.end()) {
      if (auto control = barButton(*it->second, point)) return Hit{view, std::move(control)};
    }
    const auto subviews = view->subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
      const auto& subview = *it;
      const Rect frame = subview->frame();
      const Rect bounds = subview->bounds();
      const Point inside{point.x - frame.x + bounds.x, point.y - frame.y + bounds.y};
      if (auto found = hit(subview, inside)) return found;
      // What a full-screen presentation covers is off screen for good.
      if (coversWhatLiesBelow(*subview)) break;
    }
    // An alert takes every touch on its view: the rest of the screen waits.
    if (auto it = controllers_.alerts.find(view.get()); it != controllers_.alerts.end())
      return Hit{view, alertButton(*it->second, point)};
    return Hit{view, std::nullopt};
  }

 private:
  bool coversWhatLiesBelow(const ControllerView& view) const {
    const auto it = controllers_.containers.find(&view);
    return it != controllers_.containers.end() && it->second->shouldRemovePresentersView();
  }

  std::optional<ControlHit> barButton(NavigationController& navigation, Point point) const {
    // Only the buttons take touches: the rest of the bar lets them through to
    // the content under it.
    const auto layout = layoutNavigationBar(navigation, *measurer_);
    if (!layout || layout->alpha < kMinimumVisibleAlpha) return std::nullopt;
    for (const auto& button : layout->buttons) {
      if (button.frame.contains(point))
        return ControlHit{button.frame, barButtonAction(navigation, button)};
    }
    return std::nullopt;
  }

  ControlHit alertButton(AlertController& alert, Point point) const {
    if (const auto layout = layoutAlertPanel(alert, *measurer_)) {
      for (const auto& button : layout->buttons) {
        if (button.frame.contains(point))
          return ControlHit{button.frame, alertButtonAction(alert, button)};
      }
    }
    return ControlHit{};
  }

  std::shared_ptr<const TextMeasurer> measurer_;
  ScreenControllers controllers_;
};

bool transitionRunning(const ViewController& controller) {
  if (controller.transitionCoordinator()) return true;
  for (const auto& child : controller.children()) {
    if (transitionRunning(*child)) return true;
  }
  const auto& presented = controller.presentedViewController();
  return presented && transitionRunning(*presented);
}

void forEachHostingView(const ControllerView& view,
                        const std::function<void(const HostingView&)>& visit) {
  if (const auto* hosting = dynamic_cast<const HostingView*>(&view)) visit(*hosting);
  for (const auto& subview : view.subviews()) forEachHostingView(*subview, visit);
}

std::vector<std::shared_ptr<GestureRecognizer>> enabledRecognizers(const ControllerView& view) {
  std::vector<std::shared_ptr<GestureRecognizer>> found;
  for (const auto& recognizer : view.gestureRecognizers()) {
    if (recognizer->isEnabled()) found.push_back(recognizer);
  }
  return found;
}

// The first hosted tree with a focused text field; nullptr: none.
std::shared_ptr<ViewTree> keyboardFocusedTree(const Window& window) {
  std::shared_ptr<ViewTree> focused;
  forEachHostingView(window, [&](const HostingView& hosting) {
    if (!focused && hosting.tree()->keyboardFocus()) focused = hosting.tree();
  });
  return focused;
}

PointerEvent at(const PointerEvent& event, Point location) {
  PointerEvent moved = event;
  moved.location = location;
  return moved;
}

WindowInputState& stateOf(Window& window) {
  auto& state = window.inputState();
  if (!state) state = std::make_shared<WindowInputState>();
  return *state;
}

bool recognizersAbove(const ControllerView& view) {
  for (auto above = view.superview(); above; above = above->superview()) {
    if (!enabledRecognizers(*above).empty()) return true;
  }
  return false;
}

// A tree takes a down on anything it paints; but where nothing of it would
// use the touch (no control, drag or scroll view that can move) and a view
// above has recognisers, the touch is theirs: a sheet is dragged by its
// background as well as by its handle.
bool takesTreeTouch(WindowInputState& state, const HostingView& hosting, const ControllerView& view,
                    const PointerEvent& down) {
  if (!state.treeInput.pointer(*hosting.tree(), down)) return false;
  if (state.treeInput.usesTouch() || !recognizersAbove(view)) return true;
  PointerEvent cancel = down;
  cancel.phase = PointerPhase::cancel;
  state.treeInput.pointer(*hosting.tree(), cancel);
  return false;
}

// The element that takes focus that a click went to: a bar's or an
// alert's button of the view that took the touch, or the element of the
// tree that took it standing for the control under the touch. Before the
// click acts: the action may take the element away.
std::shared_ptr<const WindowElementKey> clickedElement(Window& window,
                                                       const WindowInputState& state,
                                                       Point location) {
  const auto view = state.view.lock();
  const Node* control = state.tapped ? state.tapped->node : nullptr;
  for (const auto& element : windowElements(window)) {
    if (!element.takesFocus()) continue;
    const bool clicked = control
                             ? element.tree == state.tree && element.key.part == 0 &&
                                   element.node->node && controlOf(*element.node->node) == control
                             : element.view == view && element.frame.contains(location);
    if (clicked) return std::make_shared<const WindowElementKey>(element.key);
  }
  return nullptr;
}

std::vector<WindowElementKey> shownElements(Window& window) {
  std::vector<WindowElementKey> keys;
  for (auto& element : windowElements(window)) keys.push_back(std::move(element.key));
  return keys;
}

// Whether the window shows something at the point that it did not show as
// the double click began: a screen that its first press brought up.
bool showsSomethingNewAt(Window& window, const WindowInputState& state, Point location) {
  return std::ranges::any_of(windowElements(window), [&](const WindowElement& element) {
    return element.frame.contains(location) &&
           std::ranges::none_of(state.shownAtFirstPress,
                                [&](const auto& key) { return sameElement(key, element.key); });
  });
}

// Starts a touch on the first view from the deepest one up that takes it.
bool down(Window& window, WindowInputState& state, const PointerEvent& event) {
  auto self = std::static_pointer_cast<ControllerView>(window.shared_from_this());
  std::shared_ptr<ViewTree> taker;
  const auto hit = HitTester(window).hit(self, event.location);
  std::shared_ptr<ControllerView> deepest = hit ? hit->view : nullptr;
  for (auto view = deepest; view; view = view->superview()) {
    const Point location = window.convert(event.location, view.get());
    if (hit->control && view == deepest) {
      state.receiver = WindowInputState::Receiver::control;
      state.control = *hit->control;
    } else if (view->pointerEvent(event, location)) {
      state.receiver = WindowInputState::Receiver::view;
    } else if (const auto* hosting = dynamic_cast<const HostingView*>(view.get());
               hosting && takesTreeTouch(state, *hosting, *view, at(event, location))) {
      state.receiver = WindowInputState::Receiver::tree;
      state.tree = hosting->tree();
    } else if (!enabledRecognizers(*view).empty()) {
      state.receiver = WindowInputState::Receiver::recognizers;
    } else {
      continue;
    }
    state.view = view;
    state.start = state.last = event.location;
    state.velocity.reset();
    state.velocity.add(event.location, event.timestamp);
    state.moved = state.panning = false;
    taker = state.tree;
    // The control a click on the tree would be on.
    if (Node* root = state.tree ? state.tree->root() : nullptr) {
      if (Node* control = tapTarget(*root, location)) state.tapped = control->link();
    }
    break;
  }
  // A touch anywhere but in a tree ends editing there.
  forEachHostingView(window, [&](const HostingView& hosting) {
    if (hosting.tree() != taker) TreeInput::focus(*hosting.tree(), nullptr);
  });
  return !state.view.expired();
}

void feedRecognizers(WindowInputState& state, ControllerView& view, const PointerEvent& event) {
  const auto recognizers = enabledRecognizers(view);
  const Point translation{event.location.x - state.start.x, event.location.y - state.start.y};
  if (event.phase == PointerPhase::cancel) {
    for (const auto& recognizer : recognizers) {
      if (auto* pan = dynamic_cast<PanGestureRecognizer*>(recognizer.get())) pan->cancel();
    }
    return;
  }
  state.velocity.add(event.location, event.timestamp);
  // Lifting where it last was moves nothing, but a rest slows it down.
  if (event.location != state.last || event.phase == PointerPhase::move) {
    state.last = event.location;
    if (std::hypot(translation.x, translation.y) >= kTapSlop) state.moved = true;
    if (state.moved) {
      const Point startInView =
          view.window() ? view.window()->convert(state.start, &view) : state.start;
      for (const auto& recognizer : recognizers) {
        auto* pan = dynamic_cast<PanGestureRecognizer*>(recognizer.get());
        if (!pan) continue;
        if (!state.panning) pan->begin(startInView);
        pan->move(translation, state.velocity.velocity());
      }
      state.panning = true;
    }
  }
  if (event.phase != PointerPhase::up) return;
  const Point location =
      view.window() ? view.window()->convert(event.location, &view) : event.location;
  for (const auto& recognizer : recognizers) {
    if (auto* pan = dynamic_cast<PanGestureRecognizer*>(recognizer.get()); pan && state.panning) {
      pan->end(state.velocity.velocity());
    } else if (auto* tap = dynamic_cast<TapGestureRecognizer*>(recognizer.get());
               tap && !state.moved) {
      tap->tap(location);
    }
  }
}

}  // namespace

bool transitionRunning(const Window& window) {
  const auto& root = window.rootViewController();
  return root && transitionRunning(*root);
}

bool sendPointerEvent(Window& window, const PointerEvent& event) {
  auto keep = window.shared_from_this();
  auto& state = stateOf(window);
  auto view = state.view.lock();
  if (event.phase == PointerPhase::down) {
    // A down in the middle of a touch: the earlier one never ended.
    if (view) {
      PointerEvent cancel = at(event, state.last);
      cancel.phase = PointerPhase::cancel;
      sendPointerEvent(window, cancel);
    }
    state.view.reset();
    state.tree.reset();
    state.tapped.reset();
    // A press acts only on a screen that saw its double click begin: the
    // first press may have brought up another, whose button lies under the
    // second (the camera's consent under Continue).
    if (event.pressCount <= 1) {
      state.shownAtFirstPress = shownElements(window);
    } else if (showsSomethingNewAt(window, state, event.location)) {
      return false;
    }
    clearKeyboardFocus(window);
    // What moves under a transition is not where it will be: touches wait
    // for it to end. A touch that began before goes on (an interactive pop).
    if (transitionRunning(window)) return false;
    return down(window, state, event);
  }
  if (!view) return false;
  std::function<void()> action;
  PointerEvent delivered = event;
  // The view left the window: its touch is over.
  if (view->window().get() != &window) delivered.phase = PointerPhase::cancel;
  const Point location = window.convert(delivered.location, view.get());
  switch (state.receiver) {
    case WindowInputState::Receiver::view:
      view->pointerEvent(delivered, location);
      state.last = delivered.location;
      break;
    case WindowInputState::Receiver::tree: {
      Node* root = state.tree->root();
      const bool onTapped = delivered.phase == PointerPhase::up && state.tapped &&
                            state.tapped->node && root &&
                            tapTarget(*root, location) == state.tapped->node;
      // The focus before the action, as a bar's button takes it: the action
      // may move it on, or disable or hide the control.
      if (onTapped) focusOnClick(window, clickedElement(window, state, delivered.location));
      state.treeInput.pointer(*state.tree, at(delivered, location));
      state.last = delivered.location;
      // A drag that ended on the control it began on clicked nothing.
      if (onTapped && state.treeInput.dragged()) clearKeyboardFocus(window);
      break;
    }
    case WindowInputState::Receiver::recognizers:
      feedRecognizers(state, *view, delivered);
      break;
    case WindowInputState::Receiver::control:
      if (delivered.phase == PointerPhase::up && state.control.frame.contains(location)) {
        action = state.control.action;
        focusOnClick(window, clickedElement(window, state, delivered.location));
      }
      state.last = delivered.location;
      break;
  }
  if (delivered.phase == PointerPhase::up || delivered.phase == PointerPhase::cancel) {
    state.view.reset();
    state.tree.reset();
    state.control = {};
    state.tapped.reset();
  }
  // Last: the action may pop or dismiss, and start a touch of its own.
  if (action) action();
  return delivered.phase == event.phase;
}

bool sendScrollEvent(Window& window, const ScrollEvent& event) {
  auto keep = window.shared_from_this();
  if (transitionRunning(window)) return false;
  auto self = std::static_pointer_cast<ControllerView>(window.shared_from_this());
  const auto hit = HitTester(window).hit(self, event.location);
  // Bars and alerts do not scroll, nor does what an alert covers.
  if (hit && hit->control) return false;
  for (auto view = hit ? hit->view : nullptr; view; view = view->superview()) {
    const Point location = window.convert(event.location, view.get());
    if (view->scrollEvent(event, location)) return true;
    if (const auto* hosting = dynamic_cast<const HostingView*>(view.get())) {
      ScrollEvent local = event;
      local.location = location;
      if (TreeInput::scroll(*hosting->tree(), local)) return true;
    }
  }
  return false;
}

bool sendTextInputEvent(Window& window, const TextInputEvent& event) {
  auto keep = window.shared_from_this();
  const auto focused = keyboardFocusedTree(window);
  return focused && TreeInput::text(*focused, event);
}

std::string selectedText(const Window& window) {
  const auto focused = keyboardFocusedTree(window);
  return focused ? TreeInput::selectedText(*focused) : std::string();
}

bool hasKeyboardFocus(const Window& window) {
  bool found = false;
  forEachHostingView(window, [&](const HostingView& hosting) {
    const Node* field = hosting.tree()->keyboardFocus();
    if (field && field->environment().get<IsEnabledKey>()) found = true;
  });
  return found;
}

void endEditing(Window& window) {
  forEachHostingView(
      window, [](const HostingView& hosting) { TreeInput::focus(*hosting.tree(), nullptr); });
}

}  // namespace platform::ui
