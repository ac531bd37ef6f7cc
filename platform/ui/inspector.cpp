#include "platform/ui/inspector.h"

#include <cmath>
#include <functional>

#include "platform/ui/containers.h"
#include "platform/ui/controls.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/image.h"
#include "platform/ui/interaction_modifiers.h"
#include "platform/ui/layout_modifiers.h"
#include "platform/ui/paint_views.h"
#include "platform/ui/text.h"

namespace platform::ui {
namespace {

const AccessibilityElement* findElement(const std::vector<AccessibilityElement>& elements,
                                        std::string_view identifier) {
  for (const auto& element : elements) {
    if (element.identifier == identifier) return &element;
    if (const auto* found = findElement(element.children, identifier)) return found;
  }
  return nullptr;
}

void collect(Node& node, std::string_view type, std::vector<Node*>& out) {
  if (node.typeName() == type) out.push_back(&node);
  for (const auto& child : node.children()) collect(*child, type, out);
}

bool paints(const Node& node) {
  const ViewImpl& impl = node.impl();
  if (const auto* color = dynamic_cast<const ColorViewImpl*>(&impl))
    return color->color().alpha > 0;
  return isText(node) || dynamic_cast<const ImageViewImpl*>(&impl) ||
         dynamic_cast<const ShapeViewImpl*>(&impl) || dynamic_cast<const TextFieldImpl*>(&impl);
}

Node* hit(Node& node, Point point) {
  const auto* testing = dynamic_cast<const HitTestingModifier*>(&node.impl());
  if (testing && testing->kind() == HitTestingModifier::Kind::allowsHitTesting &&
      !testing->enabled())
    return nullptr;
  const bool clips = (testing && testing->kind() == HitTestingModifier::Kind::clip) ||
                     dynamic_cast<const ScrollViewImpl*>(&node.impl());
  if (clips && !node.frame().contains(point)) return nullptr;
  // Later children lie on top; a background lies below its content.
  std::vector<Node*> order;
  for (const auto& child : node.children()) order.insert(order.begin(), child.get());
  const auto* decoration = dynamic_cast<const DecorationModifier*>(&node.impl());
  if (decoration && decoration->layer() == DecorationModifier::Layer::background)
    std::reverse(order.begin(), order.end());
  for (Node* child : order) {
    if (Node* found = hit(*child, point)) return found;
  }
  if (testing && testing->kind() == HitTestingModifier::Kind::contentShape &&
      node.frame().contains(point))
    return &node;
  if (paints(node) && node.frame().contains(point)) return &node;
  return nullptr;
}

bool takesTaps(const Node& node) {
  const ViewImpl& impl = node.impl();
  if (dynamic_cast<const ButtonImpl*>(&impl) || dynamic_cast<const TextFieldImpl*>(&impl))
    return true;
  const auto* gesture = dynamic_cast<const GestureModifier*>(&impl);
  return gesture && gesture->tap();
}

Node* firstTextField(Node& node) {
  if (dynamic_cast<const TextFieldImpl*>(&node.impl())) return &node;
  for (const auto& child : node.children()) {
    if (Node* found = firstTextField(*child)) return found;
  }
  return nullptr;
}

bool enabled(const Node& node) {
  return node.environment().get<IsEnabledKey>();
}

}  // namespace

Node* Inspector::find(std::string_view identifier) const {
  if (!tree_->root()) return nullptr;
  const auto elements = accessibilityTree(root());
  const auto* element = findElement(elements, identifier);
  return element ? const_cast<Node*>(element->node) : nullptr;
}

std::optional<AccessibilityElement> Inspector::element(std::string_view identifier) const {
  if (!tree_->root()) return std::nullopt;
  const auto elements = accessibilityTree(root());
  const auto* element = findElement(elements, identifier);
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
  return tree_->root() ? hit(root(), point) : nullptr;
}

Node* Inspector::tapTarget(Point point) const {
  for (Node* node = hitTest(point); node != nullptr; node = node->parent()) {
    if (takesTaps(*node)) return node;
  }
  return nullptr;
}

bool Inspector::tap(const Node& node) {
  return tapAt(node.frame().center());
}

bool Inspector::tapAt(Point point) {
  Node* target = tapTarget(point);
  bool acted = false;
  if (target && enabled(*target)) {
    if (const auto* button = dynamic_cast<const ButtonImpl*>(&target->impl())) {
      button->action()();
      acted = true;
    } else if (const auto* gesture = dynamic_cast<const GestureModifier*>(&target->impl())) {
      gesture->tap()();
      acted = true;
    }
  }
  tree_->update();
  return acted;
}

void Inspector::press(Node& button) {
  if (!dynamic_cast<const ButtonImpl*>(&button.impl())) return;
  button.retained<ButtonImpl::Pressed>().pressed = true;
  tree_->invalidate(button.link());
  tree_->update();
}

bool Inspector::release(Node& button, bool inside) {
  const auto* impl = dynamic_cast<const ButtonImpl*>(&button.impl());
  if (!impl) return false;
  button.retained<ButtonImpl::Pressed>().pressed = false;
  const bool acts = inside && enabled(button);
  tree_->invalidate(button.link());
  if (acts) impl->action()();
  tree_->update();
  return acts;
}

bool Inspector::typeText(Node& node, std::string_view text) {
  Node* field = firstTextField(node);
  if (!field || !enabled(*field)) return false;
  const auto& binding = dynamic_cast<const TextFieldImpl&>(field->impl()).text();
  binding.set(binding.get() + std::string(text));
  tree_->update();
  return true;
}

bool Inspector::drag(Point from, Point to, int steps) {
  steps = std::max(steps, 1);
  std::vector<const DragGesture*> gestures;
  for (Node* node = hitTest(from); node != nullptr; node = node->parent()) {
    const auto* gesture = dynamic_cast<const GestureModifier*>(&node->impl());
    if (gesture && gesture->drag() && enabled(*node)) gestures.push_back(&*gesture->drag());
  }
  std::vector<bool> began(gestures.size(), false);
  DragValue value{from, from, {}};
  for (int step = 1; step <= steps; ++step) {
    const double fraction = static_cast<double>(step) / steps;
    value.location = {from.x + (to.x - from.x) * fraction, from.y + (to.y - from.y) * fraction};
    value.translation = {value.location.x - from.x, value.location.y - from.y};
    const double distance = std::hypot(value.translation.width, value.translation.height);
    for (std::size_t i = 0; i < gestures.size(); ++i) {
      if (!began[i] && distance >= gestures[i]->minimumDistance) began[i] = true;
      if (began[i] && gestures[i]->onChanged) gestures[i]->onChanged(value);
    }
  }
  bool any = false;
  for (std::size_t i = 0; i < gestures.size(); ++i) {
    if (began[i] && gestures[i]->onEnded) gestures[i]->onEnded(value);
    any = any || began[i];
  }
  if (!any) {
    tapAt(from);
    return false;
  }
  tree_->update();
  return true;
}

void Inspector::scroll(Node& scrollView, Point offset) {
  if (!dynamic_cast<const ScrollViewImpl*>(&scrollView.impl())) return;
  ScrollViewImpl::scrollTo(scrollView, offset);
  tree_->setNeedsLayout();
  tree_->update();
}

void Inspector::focus(const Node* node) {
  moveAccessibilityFocus(*tree_, node);
  tree_->update();
}

}  // namespace platform::ui
