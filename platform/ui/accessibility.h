#pragma once
// The accessibility tree: what a screen reader would read, built from the
// laid-out nodes. Text, images, buttons and text fields are elements of
// their own; modifiers label, hide, combine and order them. Elements of one
// container are read by sort priority (higher first), then in tree order.
// Modifiers on a view that is no element apply to each element below it;
// where two modifiers set the same property, the outer one wins.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/accessibility_traits.h"
#include "platform/ui/modifier.h"

namespace platform::ui {

struct AccessibilityProperties {
  std::optional<bool> hidden = {};
  std::optional<AccessibilityChildBehavior> children = {};
  std::optional<std::string> label = {};
  std::optional<std::string> value = {};
  std::optional<std::string> identifier = {};
  AccessibilityTraits addTraits = {};
  AccessibilityTraits removeTraits = {};
  std::optional<double> sortPriority = {};
  // The element's frame is the view's frame inset by this on every side
  // (negative grows it).
  std::optional<double> frameInset = {};
};

class AccessibilityModifier final : public Modifier {
 public:
  AccessibilityModifier(View content, AccessibilityProperties properties)
      : Modifier(std::move(content)), properties_(std::move(properties)) {}
  std::string typeName() const override { return "Accessibility"; }
  const AccessibilityProperties& properties() const { return properties_; }

 private:
  AccessibilityProperties properties_;
};

// Binds accessibility focus to a value: see View::accessibilityFocused.
class AccessibilityFocusModifier final : public Modifier {
 public:
  AccessibilityFocusModifier(View content, std::function<bool()> isFocused,
                             std::function<void(bool)> setFocused)
      : Modifier(std::move(content)),
        isFocused_(std::move(isFocused)),
        setFocused_(std::move(setFocused)) {}
  std::string typeName() const override { return "AccessibilityFocused"; }
  bool isFocused() const { return isFocused_(); }
  void setFocused(bool focused) const { setFocused_(focused); }

 private:
  std::function<bool()> isFocused_;
  std::function<void(bool)> setFocused_;
};

struct AccessibilityElement {
  // The node the element stands for (a container's: the modified view).
  const Node* node = nullptr;
  std::string label;
  std::string value;
  std::string identifier;
  AccessibilityTraits traits;
  double sortPriority = 0;
  Rect frame;
  // A container is not read itself; its children are, in order.
  bool isContainer = false;
  std::vector<AccessibilityElement> children;
};

// The elements at the top of the tree, each container's children sorted.
std::vector<AccessibilityElement> accessibilityTree(const Node& root);
// The elements a screen reader reads, in order (containers left out).
std::vector<AccessibilityElement> readingOrder(const Node& root);

// Focus: moves the screen reader's focus to the node (or clears it with
// nullptr); the focus bindings of the tree follow.
void moveAccessibilityFocus(ViewTree& tree, const Node* node);
// Moves the focus to a view whose binding asks for it; called after updates.
void applyAccessibilityFocusBindings(ViewTree& tree);

}  // namespace platform::ui
