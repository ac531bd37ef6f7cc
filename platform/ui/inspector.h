#pragma once
// Drives a view tree as a user (or a screen reader) would, headlessly: finds
// nodes, reads their frames and attributes, taps, presses, types, drags and
// scrolls. Actions are events of the input model, stamped with the tree's
// clock, taking the path a window's input takes. Every action updates the
// tree afterwards. Main thread only.

#include <chrono>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/accessibility.h"
#include "platform/ui/input_events.h"
#include "platform/ui/tree_input.h"
#include "platform/ui/view_tree.h"

namespace platform::ui {

class Inspector {
 public:
  explicit Inspector(std::shared_ptr<ViewTree> tree) : tree_(std::move(tree)) {}

  ViewTree& tree() const { return *tree_; }
  Node& root() const { return *tree_->root(); }

  // The node of the element with this accessibility identifier (hidden
  // elements are not found); nullptr when there is none.
  Node* find(std::string_view identifier) const;
  std::optional<AccessibilityElement> element(std::string_view identifier) const;
  // Nodes by type name ("Text", "Button", a component's name), in tree order.
  std::vector<Node*> findAll(std::string_view type) const;
  Node* findFirst(std::string_view type) const;
  // Elements in reading order that have all the traits.
  std::vector<AccessibilityElement> elementsWithTraits(AccessibilityTraits traits) const;
  std::vector<AccessibilityElement> readingOrder() const;

  // The node that a touch at the point lands on (nullptr: none), and the
  // control that would take a tap there.
  Node* hitTest(Point point) const;
  Node* tapTarget(Point point) const;

  // Taps the centre of the node's frame: whatever is on top there takes it.
  // Returns whether an action ran (a disabled control runs none).
  bool tap(const Node& node);
  bool tapAt(Point point);
  // Holds a button down (its style sees "pressed") and lets go; letting go
  // inside runs the action.
  void press(Node& button);
  bool release(Node& button, bool inside = true);
  // Types into a text field (or the first one below the node), a character
  // at a time as a keyboard does; false when one did not reach a field.
  bool typeText(Node& node, std::string_view text);
  // A drag in `steps` moves; drag gestures on the touched view and its
  // ancestors take it once it passes their minimum distance. A drag that
  // never passes any minimum is a tap where it began. Returns whether a
  // drag began.
  bool drag(Point from, Point to, int steps = 10);
  void scroll(Node& scrollView, Point offset);
  // Moves the screen reader's focus (nullptr: nowhere).
  void focus(const Node* node);

  // Raw events, in the tree's coordinates (a pan with its own timestamps);
  // whether the tree took them.
  bool send(const PointerEvent& event);
  bool send(const ScrollEvent& event);
  bool send(const TextInputEvent& event);
  // An event of the phase at the location, stamped now on the tree's clock.
  PointerEvent pointer(PointerPhase phase, Point location) const;

 private:
  std::shared_ptr<ViewTree> tree_;
  TreeInput input_;
};

}  // namespace platform::ui
