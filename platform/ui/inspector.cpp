/*
 * Looks things up in one view tree and drives it with made-up input events. The lookups test for a
 * root before they use it, as root() dereferences it, and build their element lists afresh.
 * Touches all pass through one TreeInput member that carries state from event to event, so a down
 * and its up must come from the same inspector; scrolls and text need no such state.
 */
#include "platform/ui/inspector.h"

#include <cmath>

#include "platform/graphics/hex_scan.h"
#include "platform/ui/containers.h"
#include "platform/ui/controls.h"
#include "platform/ui/environment_keys.h"

namespace platform::ui {
namespace {

// Depth first, an element before its children, so the first of several equal identifiers wins. The
// pointer leads into the caller's list and lasts no longer than it.
const AccessibilityElement* findElement(const std::vector<AccessibilityElement>& elements,
                                        std::string_view identifier) {
  for (const auto& element : elements) {
    if (element.identifier == identifier) return &element;
    if (const auto* found = findElement(element.children, identifier)) return found;
  }
  return nullptr;
}

// Adds a node ahead of its children, which gives findAll its tree order and makes findFirst the
// earliest match.
void collect(Node& node, std::string_view type, std::vector<Node*>& out) {
  if (node.typeName() == type) out.push_back(&node);
  for (const auto& child : node.children()) collect(*child, type, out);
}

}  // namespace

Node* Inspector::find(std::string_view identifier) const {
  if (!tree_->root()) return nullptr;
  const auto elements = accessibilityTree(root());
  const auto* element = findElement(elements, identifier);
  // Returning the node is fine although the list dies here, because the element merely points to
  // it. The node belongs to the tree and may be gone after an update.
  return element ? const_cast<Node*>(element->node) : nullptr;
}

std::optional<AccessibilityElement> Inspector::element(std::string_view identifier) const {
  if (!tree_->root()) return std::nullopt;
  const auto elements = accessibilityTree(root());
  const auto* element = findElement(elements, identifier);
  // Copied out, since the list that holds the element ends with this call.
  return element ? std::optional(*element) : std::nullopt;
}

std::vector<Node*> Inspector::findAll(std::string_view type) const {
  std::vector<Node*> found;
  if (tree_->root()) collect(root(), type, found);
  return found;
}

Node* Inspector::findFirst(std::string_view type) const {
  auto found = findAll(type);
  return found.empty() ? nullptr : found.front();
}

std::vector<AccessibilityElement> Inspector::elementsWithTraits(AccessibilityTraits traits) const {
  std::vector<AccessibilityElement> found;
  for (auto& element : readingOrder()) {
    if (element.traits.contains(traits)) found.push_back(std::move(element));
  }
  return found;
}

std::vector<AccessibilityElement> Inspector::readingOrder() const {
  return tree_->root() ? ui::readingOrder(root()) : std::vector<AccessibilityElement>{};
}

Node* Inspector::hitTest(Point point) const {
  return tree_->root() ? ui::hitTest(root(), point) : nullptr;
}

Node* Inspector::tapTarget(Point point) const {
  return tree_->root() ? ui::tapTarget(root(), point) : nullptr;
}

PointerEvent Inspector::pointer(PointerPhase phase, Point location) const {
  return {phase, location, tree_->clock().now()};
}

bool Inspector::send(const PointerEvent& event) {
  return input_.pointer(*tree_, event);
}

bool Inspector::send(const ScrollEvent& event) {
  return TreeInput::scroll(*tree_, event);
}

bool Inspector::send(const TextInputEvent& event) {
  return TreeInput::text(*tree_, event);
}

bool Inspector::tap(const Node& node) {
  return tapAt(node.frame().center());
}

// The answer after an accepted down is whether the input acted, not whether the up was taken, so a
// touch that lands but runs nothing gives false.
bool Inspector::tapAt(Point point) {
  if (!send(pointer(PointerPhase::down, point))) {
    tree_->update();
    return false;
  }
  send(pointer(PointerPhase::up, point));
  return input_.acted();
}

// Leaves the touch open for release to finish. A node that is not a button is ignored.
void Inspector::press(Node& button) {
  if (!dynamic_cast<const ButtonImpl*>(&button.impl())) return;
  send(pointer(PointerPhase::down, button.frame().center()));
}

bool Inspector::release(Node& button, bool inside) {
  // Without a touch in progress there is nothing to let go of, so a release with no press before
  // it sends no event.
  if (!dynamic_cast<const ButtonImpl*>(&button.impl()) || !input_.tracking()) return false;
  // Letting go outside is a touch that ends without acting.
  send(pointer(inside ? PointerPhase::up : PointerPhase::cancel, button.frame().center()));
  return inside && input_.acted();
}

bool Inspector::typeText(Node& node, std::string_view text) {
  // Focus is set directly rather than by a tap, so a field that is covered on screen does not
  // depend on hit testing here.
  Node* field = firstTextField(node);
  if (!field || !TreeInput::focus(*tree_, field)) return false;
  // Each key goes to whatever has focus after the one before.
  bool taken = true;
  for (std::string_view character : userPerceivedCharacters(text)) {
    taken = send(TextInputEvent{TextInputKind::insert, std::string(character)}) && taken;
  }
  return taken;
}

// The last step is the release itself, not a move: from x 0 to x 100 in 4 steps, moves go to 25,
// 50 and 75 and the up to 100. A count below 1 is raised to 1, which also avoids a division by
// zero and leaves just a down and an up.
bool Inspector::drag(Point from, Point to, int steps) {
  steps = std::max(steps, 1);
  if (!send(pointer(PointerPhase::down, from))) {
    tree_->update();
    return false;
  }
  for (int step = 1; step <= steps; ++step) {
    const double fraction = static_cast<double>(step) / steps;
    const Point location{from.x + (to.x - from.x) * fraction, from.y + (to.y - from.y) * fraction};
    send(pointer(step == steps ? PointerPhase::up : PointerPhase::move, location));
  }
  return input_.dragged();
}

// The offset is a target, while the event carries a distance, so the current offset is subtracted:
// at y 30, a request for y 100 sends a deltaY of 70.
void Inspector::scroll(Node& scrollView, Point offset) {
  if (!dynamic_cast<const ScrollViewImpl*>(&scrollView.impl())) return;
  const Point current = ScrollViewImpl::offset(scrollView);
  send(ScrollEvent{scrollView.frame().center(), offset.x - current.x, offset.y - current.y,
                   tree_->clock().now()});
}

void Inspector::focus(const Node* node) {
  moveAccessibilityFocus(*tree_, node);
  tree_->update();
}

}  // namespace platform::ui
