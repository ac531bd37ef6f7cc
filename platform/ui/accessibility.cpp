/*
 * Turns the node tree into accessibility elements and keeps screen reader focus in step with focus
 * bindings. A recursive walk carries the properties gathered from outer modifiers downwards until
 * it reaches a node that yields an element, then applies them to it. Children behaviour cuts the
 * walk short: the subtree is built afresh and becomes one element or a container. Reading order is
 * the sorted tree with its containers flattened. Focus flows both ways, from the tree into the
 * bindings and from a binding that asks for focus into the tree.
 */
#include "platform/ui/accessibility.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/attributed_text.h"
#include "platform/ui/controls.h"
#include "platform/ui/image.h"
#include "platform/ui/platform_view.h"
#include "platform/ui/text.h"
#include "platform/ui/view_tree.h"

namespace platform::ui {
namespace {

// Outer modifiers are met first; what they set stays.
void merge(AccessibilityProperties& outer, const AccessibilityProperties& inner) {
  // An outer value that is set blocks the inner one even when it is false or an empty string.
  // Traits have no unset state, so both sides are united instead.
  if (!outer.hidden) outer.hidden = inner.hidden;
  if (!outer.children) outer.children = inner.children;
  if (!outer.label) outer.label = inner.label;
  if (!outer.value) outer.value = inner.value;
  if (!outer.identifier) outer.identifier = inner.identifier;
  if (!outer.sortPriority) outer.sortPriority = inner.sortPriority;
  if (!outer.frameInset) outer.frameInset = inner.frameInset;
  outer.addTraits = outer.addTraits | inner.addTraits;
  outer.removeTraits = outer.removeTraits | inner.removeTraits;
}

// A rectangle shrunk no further than its centre.
Rect insetFrame(const Rect& frame, double inset) {
  // A frame 10 wide with inset 8 would come to -6, so it becomes 0 wide at its old centre; inset
  // -2 makes it 14 wide. An infinite or NaN inset leaves the frame alone.
  if (!std::isfinite(inset)) return frame;
  const double width = std::max(0.0, frame.width - 2 * inset);
  const double height = std::max(0.0, frame.height - 2 * inset);
  return {frame.midX() - width / 2, frame.midY() - height / 2, width, height};
}

// Properties that are not set keep what the element already has. Traits are removed after they are
// added, so one named in both sets ends up absent.
void apply(const AccessibilityProperties& properties, AccessibilityElement& element) {
  if (properties.label) element.label = *properties.label;
  if (properties.value) element.value = *properties.value;
  if (properties.identifier) element.identifier = *properties.identifier;
  if (properties.sortPriority) element.sortPriority = *properties.sortPriority;
  if (properties.frameInset) element.frame = insetFrame(element.frame, *properties.frameInset);
  element.traits = (element.traits | properties.addTraits).without(properties.removeTraits);
}

// The sort has to be stable: elements of equal priority, such as the default 0, keep their tree
// order.
void sortByPriority(std::vector<AccessibilityElement>& elements) {
  std::stable_sort(elements.begin(), elements.end(),
                   [](const auto& a, const auto& b) { return a.sortPriority > b.sortPriority; });
}

// Declared ahead because build and the helpers below call each other.
void build(const Node& node, AccessibilityProperties pending,
           std::vector<AccessibilityElement>& out);

// Starts with empty properties, so modifiers gathered above this node do not leak onto the
// elements inside it. The result is in tree order; sorting is left to the caller.
std::vector<AccessibilityElement> buildChildren(const Node& node) {
  std::vector<AccessibilityElement> elements;
  for (const auto& child : node.children()) build(*child, {}, elements);
  return elements;
}

// Replaces a container by its children at any depth, in the order they are stored, so containers
// must be sorted before this runs.
void collectLeaves(const std::vector<AccessibilityElement>& elements,
                   std::vector<AccessibilityElement>& out) {
  for (const auto& element : elements) {
    if (element.isContainer) {
      collectLeaves(element.children, out);
    } else {
      out.push_back(element);
    }
  }
}

// One element for a subtree: its elements' labels joined, traits united.
AccessibilityElement combined(const Node& node) {
  std::vector<AccessibilityElement> leaves;
  collectLeaves(buildChildren(node), leaves);
  // The element covers the whole node's frame, not the union of the leaves' frames.
  AccessibilityElement element{&node, "", "", "", {}, 0, node.frame(), false, {}};
  for (const auto& leaf : leaves) {
    // A combined text reads its links once, as part of the text.
    if (leaf.traits == AccessibilityTraits::isLink() && attributedText(*leaf.node)) continue;
    // Leaves labelled "Ada", "" and "Online" give "Ada, Online": empty labels add no separator.
    // For value and identifier the first leaf that has one wins.
    if (!leaf.label.empty()) element.label += (element.label.empty() ? "" : ", ") + leaf.label;
    if (element.value.empty()) element.value = leaf.value;
    if (element.identifier.empty()) element.identifier = leaf.identifier;
    element.traits = element.traits | leaf.traits;
  }
  return element;
}

// An element found here ends the descent, so a view's inner nodes do not appear beside it. No
// element tells build to go on to the children with the same pending properties.
std::optional<AccessibilityElement> naturalElement(const Node& node) {
  const ViewImpl& impl = node.impl();
  if (isText(node)) {
    return AccessibilityElement{
        &node, textContent(node), "",    "", AccessibilityTraits::isStaticText(),
        0,     node.frame(),      false, {}};
  }
  if (const auto* image = dynamic_cast<const ImageViewImpl*>(&impl)) {
    return AccessibilityElement{
        &node, image->image().name(), "",    "", AccessibilityTraits::isImage(),
        0,     node.frame(),          false, {}};
  }
  if (dynamic_cast<const ButtonImpl*>(&impl)) {
    AccessibilityElement element = combined(node);
    // Replaces the traits united from the content, so a button with a text inside is not also
    // static text. Traits from modifiers come later, through apply.
    element.traits = AccessibilityTraits::isButton();
    return element;
  }
  // What a platform view shows is ours to describe: an element the
  // modifiers around it label.
  if (dynamic_cast<const PlatformViewImplBase*>(&impl)) {
    return AccessibilityElement{&node, "", "", "", {}, 0, node.frame(), false, {}};
  }
  if (const auto* field = dynamic_cast<const TextFieldImpl*>(&impl)) {
    // The placeholder serves as the label and the current text as the value, so an empty field
    // still has a name.
    return AccessibilityElement{
        &node, field->placeholder(), field->text().get(), "", {}, 0, node.frame(), false, {}};
  }
  return std::nullopt;
}

// After a text's own element, one per link it holds, as a reader offers
// the links of a paragraph: named by the run, valued by the address.
void appendLinks(const Node& node, std::vector<AccessibilityElement>& out) {
  const auto* text = attributedText(node);
  if (!text) return;
  for (const auto& run : text->runs()) {
    // Runs without a link are already covered by the text's own element.
    if (!run.link) continue;
    out.push_back({&node,
                   run.text,
                   *run.link,
                   "",
                   AccessibilityTraits::isLink(),
                   0,
                   node.frame(),
                   false,
                   {}});
  }
}

// pending is taken by value, so what one branch merges stays out of its siblings. Modifiers
// outside the one that sets children behaviour describe the element made there; modifiers inside
// it are met by the fresh build of the subtree and describe the elements within.
void build(const Node& node, AccessibilityProperties pending,
           std::vector<AccessibilityElement>& out) {
  if (const auto* modifier = dynamic_cast<const AccessibilityModifier*>(&node.impl())) {
    merge(pending, modifier->properties());
    // Children behaviour belongs to the modified view: handled below with
    // this node's frame.
    if (!pending.children || pending.hidden.value_or(false)) {
      // A hidden view drops its whole subtree here, without visiting the child.
      if (!pending.hidden.value_or(false) && node.child(0)) build(*node.child(0), pending, out);
      return;
    }
  }
  if (pending.hidden.value_or(false)) return;
  if (pending.children) {
    const auto behaviour = *pending.children;
    // Behaviours other than combine and contain keep this bare element: the subtree is not built,
    // and the label can come only from pending.
    AccessibilityElement element{&node, "", "", "", {}, 0, node.frame(), false, {}};
    if (behaviour == AccessibilityChildBehavior::combine) {
      element = combined(node);
    } else if (behaviour == AccessibilityChildBehavior::contain) {
      element.isContainer = true;
      element.children = buildChildren(node);
      // Sorted within the container, so a child's priority ranks it among its siblings here and
      // not against elements outside.
      sortByPriority(element.children);
    }
    pending.children.reset();
    // Applied after the element is built, so a label set from outside replaces the joined one.
    apply(pending, element);
    out.push_back(std::move(element));
    return;
  }
  if (auto element = naturalElement(node)) {
    apply(pending, *element);
    out.push_back(std::move(*element));
    // Links are added after pending was applied, so a label set on the text does not rename them.
    appendLinks(node, out);
    return;
  }
  // A node with no element of its own hands a copy of pending to each child: a label on a stack of
  // two texts labels both.
  for (const auto& child : node.children()) build(*child, pending, out);
}

// A node counts as within itself; a null node is within nothing.
bool isWithin(const Node* node, const Node* ancestor) {
  for (; node != nullptr; node = node->parent()) {
    if (node == ancestor) return true;
  }
  return false;
}

// Visits a node before its children, so an outer binding is met before the ones nested in it.
void forEachFocusBinding(
    Node& node, const std::function<void(Node&, const AccessibilityFocusModifier&)>& visit) {
  if (const auto* focus = dynamic_cast<const AccessibilityFocusModifier*>(&node.impl()))
    visit(node, *focus);
  for (const auto& child : node.children()) forEachFocusBinding(*child, visit);
}

}  // namespace

std::vector<AccessibilityElement> accessibilityTree(const Node& root) {
  std::vector<AccessibilityElement> elements;
  build(root, {}, elements);
  sortByPriority(elements);
  return elements;
}

std::vector<AccessibilityElement> readingOrder(const Node& root) {
  std::vector<AccessibilityElement> leaves;
  collectLeaves(accessibilityTree(root), leaves);
  return leaves;
}

void moveAccessibilityFocus(ViewTree& tree, const Node* node) {
  tree.setAccessibilityFocus(node);
  if (!tree.root()) return;
  forEachFocusBinding(*tree.root(), [&](Node& bound, const AccessibilityFocusModifier& focus) {
    // A binding is true when focus lies anywhere below its view, so nested bindings can be true
    // together. With a null node they all turn false.
    const bool focused = node != nullptr && isWithin(node, &bound);
    // Writes only on a change, so setters are not called for values that already match.
    if (focus.isFocused() != focused) focus.setFocused(focused);
  });
}

void applyAccessibilityFocusBindings(ViewTree& tree) {
  if (!tree.root()) return;
  const Node* target = nullptr;
  forEachFocusBinding(*tree.root(), [&](Node& bound, const AccessibilityFocusModifier& focus) {
    // The first asking binding in tree order wins. One whose view already holds the focus is
    // passed over, so focus on an inner element is not pulled up to the bound view.
    if (target == nullptr && focus.isFocused() && !isWithin(tree.accessibilityFocus(), &bound))
      target = &bound;
  });
  if (target) tree.setAccessibilityFocus(target);
}

// This and the methods below wrap the view in a modifier with one property set. A later call is
// the outer one: label("A") followed by label("B") reads "B", while added traits accumulate.
View View::accessibilityHidden(bool hidden) const {
  return modified<AccessibilityModifier>(*this, AccessibilityProperties{.hidden = hidden});
}

View View::accessibilityElement(AccessibilityChildBehavior children) const {
  return modified<AccessibilityModifier>(*this, AccessibilityProperties{.children = children});
}

View View::accessibilityLabel(std::string label) const {
  return modified<AccessibilityModifier>(*this, AccessibilityProperties{.label = std::move(label)});
}

View View::accessibilityValue(std::string value) const {
  return modified<AccessibilityModifier>(*this, AccessibilityProperties{.value = std::move(value)});
}

View View::accessibilityIdentifier(std::string identifier) const {
  return modified<AccessibilityModifier>(
      *this, AccessibilityProperties{.identifier = std::move(identifier)});
}

View View::accessibilityAddTraits(AccessibilityTraits traits) const {
  return modified<AccessibilityModifier>(*this, AccessibilityProperties{.addTraits = traits});
}

View View::accessibilityRemoveTraits(AccessibilityTraits traits) const {
  return modified<AccessibilityModifier>(*this, AccessibilityProperties{.removeTraits = traits});
}

View View::accessibilitySortPriority(double priority) const {
  return modified<AccessibilityModifier>(*this, AccessibilityProperties{.sortPriority = priority});
}

View View::accessibilityFrameInset(double inset) const {
  return modified<AccessibilityModifier>(*this, AccessibilityProperties{.frameInset = inset});
}

// Both closures capture their own copy of the binding, so they do not depend on the caller's
// reference staying alive.
View View::accessibilityFocused(const Binding<bool>& focused) const {
  return accessibilityFocusedView([focused] { return focused.get(); },
                                  [focused](bool value) { focused.set(value); });
}

View View::accessibilityFocusedView(std::function<bool()> isFocused,
                                    std::function<void(bool)> setFocused) const {
  return modified<AccessibilityFocusModifier>(*this, std::move(isFocused), std::move(setFocused));
}

}  // namespace platform::ui
