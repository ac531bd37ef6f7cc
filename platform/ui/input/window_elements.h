#pragma once
// What a person can reach in a window, as one list of accessibility
// elements, in order: the views from the back, a navigation bar's buttons
// before the content under it, each hosted tree's elements in its reading
// order, an alert's title, message and actions. Only what takes input counts
// (hidden, transparent or non-interactive views and what they hold are left
// out), and a presentation or an alert over the whole window puts everything
// under it out of reach. Frames are in window points; what does something
// has an activation, which does what a tap on it does. Keyboard focus moves
// over these elements and tests find them here. Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/ui/accessibility_traits.h"
#include "platform/ui/geometry.h"

namespace platform::ui::controllers {
class View;
class Window;
}  // namespace platform::ui::controllers

namespace platform::ui {

class ViewTree;
struct NodeLink;

// One element across rebuilds of the list: its owner (a tree, a navigation
// controller, an alert), the node of a tree element, and which part (a
// text's link, counted from 1; a bar button's side; an action's index).
struct WindowElementKey {
  std::weak_ptr<const void> owner;
  std::weak_ptr<const void> node;
  std::size_t part = 0;
};

bool sameElement(const WindowElementKey& a, const WindowElementKey& b);

struct WindowElement {
  std::string label;
  std::string value;
  std::string identifier;
  AccessibilityTraits traits;
  // In window points.
  Rect frame;
  // What a tap does; none for what does nothing (texts, images, disabled
  // controls). Only elements with one take keyboard focus.
  std::function<void()> activate;
  // What Escape takes: an alert's cancel action, a bar item that closes.
  bool cancels = false;
  // A text field: keyboard focus on it is editing.
  bool editsText = false;
  // A navigation bar's button: it belongs to no screen's content.
  bool onBar = false;
  // What an alert focuses as it shows: its first default action, else its
  // cancel action, else its first.
  bool primary = false;
  // The focus ring's colour: the tint of the bar above, else the accent.
  Color tint;
  WindowElementKey key;
  // A tree element's tree and node.
  std::shared_ptr<ViewTree> tree;
  std::shared_ptr<NodeLink> node;
  // The view that shows it: the hosting view, the navigation controller's
  // view under the bar, the alert's view.
  std::shared_ptr<const controllers::View> view;

  bool takesFocus() const { return static_cast<bool>(activate); }
};

// Lays the window out first.
std::vector<WindowElement> windowElements(controllers::Window& window);

// The element the keyboard focused, while the window shows it and it takes
// focus; while it does not, the latest covered focus shown again (the
// control that had the focus before an alert that has gone). A screen that
// appeared since the last look takes the focus first (screen_focus.h).
std::optional<WindowElement> keyboardFocusedElement(controllers::Window& window);
// The same among elements of the window that take focus: its index.
std::optional<std::size_t> keyboardFocusIndex(controllers::Window& window,
                                              const std::vector<WindowElement>& focusable);

}  // namespace platform::ui
