#pragma once
// Views: immutable descriptions of a piece of user interface. A view is a
// small value (a shared, immutable description); modifiers return a new view
// that wraps the old one, so a screen reads top to bottom:
//
//   struct Greeting {
//     std::string name;
//     View body() const {
//       auto count = useState(0);
//       return VStack({.spacing = 8}, {
//                  Text("Hello " + name).font(Font::system(30, FontWeight::bold)),
//                  Button([count] { count.set(count.get() + 1); }, Text("Tap")),
//              })
//           .padding(16);
//     }
//   };
//   View screen = Greeting{"Ada"};
//
// A component is any struct with `View body() const`; it converts to View.
// Views evaluate into a tree of nodes (node.h) held by a ViewTree
// (view_tree.h), which keeps state by identity, lays the nodes out and runs
// their handlers.

#include <any>
#include <chrono>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <typeindex>
#include <utility>

#include "platform/graphics/color.h"
#include "platform/ui/accessibility_traits.h"
#include "platform/ui/alignment.h"
#include "platform/ui/animation.h"
#include "platform/ui/clock.h"
#include "platform/ui/environment_values.h"
#include "platform/ui/font.h"
#include "platform/ui/geometry.h"
#include "platform/ui/id_text.h"
#include "platform/ui/text/text_style.h"

namespace platform::ui {

class ViewImpl;
class View;
class Shape;
struct DragGesture;
struct ButtonStyle;
template <class T>
class Binding;

template <class V>
concept Component = requires(const V& view) {
  { view.body() } -> std::convertible_to<View>;
};

namespace detail {
std::shared_ptr<const ViewImpl> makeComponentView(std::type_index type, std::string typeName,
                                                  std::function<View()> body);
std::string readableTypeName(const std::type_info& type);
}  // namespace detail

// A flexible frame's limits; absent ones do not constrain.
struct FrameLimits {
  std::optional<double> minWidth = {};
  std::optional<double> idealWidth = {};
  std::optional<double> maxWidth = {};
  std::optional<double> minHeight = {};
  std::optional<double> idealHeight = {};
  std::optional<double> maxHeight = {};
  Alignment alignment = {};
};

enum class ContentMode { fit, fill };
// How an accessibility element treats the elements below it.
enum class AccessibilityChildBehavior { ignore, combine, contain };

// A type-erased preference key: a value with a default, reduced over the
// views of a subtree in tree order. Keys are types:
//
//   struct WidthKey {
//     using Value = double;
//     static Value defaultValue() { return 0; }
//     static void reduce(Value& value, Value next) { value = next; }
//   };
template <class K>
concept PreferenceKey = requires(typename K::Value& value) {
  { K::defaultValue() } -> std::convertible_to<typename K::Value>;
  K::reduce(value, K::defaultValue());
  { value == value } -> std::convertible_to<bool>;
};

struct PreferenceKeyInfo {
  std::type_index key;
  std::function<std::any()> defaultValue;
  std::function<void(std::any&, const std::any&)> reduce;
  std::function<bool(const std::any&, const std::any&)> equal;
};

template <PreferenceKey K>
const PreferenceKeyInfo& preferenceKeyInfo() {
  using V = typename K::Value;
  static const PreferenceKeyInfo info{
      typeid(K), [] { return std::any(V(K::defaultValue())); },
      [](std::any& value, const std::any& next) {
        K::reduce(*std::any_cast<V>(&value), std::any_cast<const V&>(next));
      },
      [](const std::any& a, const std::any& b) {
        return std::any_cast<const V&>(a) == std::any_cast<const V&>(b);
      }};
  return info;
}

class View {
 public:
  // The empty view.
  View();
  explicit View(std::shared_ptr<const ViewImpl> impl);
  // A colour fills the space it is offered.
  View(const Color& color);  // NOLINT: implicit on purpose
  template <Component V>
  View(V component)  // NOLINT: implicit on purpose
      : View(detail::makeComponentView(
            typeid(V), detail::readableTypeName(typeid(V)),
            [component = std::move(component)] { return View(component.body()); })) {}

  const ViewImpl& impl() const { return *impl_; }
  const std::shared_ptr<const ViewImpl>& shared() const { return impl_; }

  // Layout.
  View padding(double length = 16) const;
  View padding(EdgeSet edges, double length = 16) const;
  View padding(EdgeInsets insets) const;
  View frame(std::optional<double> width, std::optional<double> height,
             Alignment alignment = {}) const;
  View frame(FrameLimits limits) const;
  View fixedSize(bool horizontal = true, bool vertical = true) const;
  View offset(double x, double y) const;
  View rotationEffect(double degrees) const;
  View aspectRatio(std::optional<double> ratio, ContentMode mode) const;
  View alignmentGuide(HorizontalAlignment guide,
                      std::function<double(const ViewDimensions&)> value) const;
  View alignmentGuide(VerticalAlignment guide,
                      std::function<double(const ViewDimensions&)> value) const;
  View ignoresSafeArea(EdgeSet edges = EdgeSet::all()) const;

  // Decoration.
  View background(View background, Alignment alignment = {}) const;
  // A colour background fills the view's bounds and, on the given edges, the
  // safe area next to them.
  View background(const Color& color, EdgeSet ignoresSafeAreaEdges = EdgeSet::all()) const;
  View overlay(View overlay, Alignment alignment = {}) const;
  View clipShape(const Shape& shape) const;
  View clipped() const;
  View contentShape(const Shape& shape) const;
  View foregroundColor(const Color& color) const;
  View font(const Font& font) const;
  View opacity(double opacity) const;
  View multilineTextAlignment(TextAlignment alignment) const;

  // Identity and environment.
  // A new value gives the view a new identity: its state starts over.
  template <class T>
  View id(const T& value) const {
    return idView(idText(value));
  }
  template <EnvironmentKey K>
  View environment(typename K::Value value) const {
    return transformEnvironment(
        [value = std::move(value)](EnvironmentValues& values) { values.set<K>(value); });
  }
  View transformEnvironment(std::function<void(EnvironmentValues&)> transform) const;
  // The view is enabled when it and all its ancestors are.
  View disabled(bool disabled) const;
  View allowsHitTesting(bool enabled) const;
  View buttonStyle(const ButtonStyle& style) const;

  // Lifecycle and preferences.
  View onAppear(std::function<void()> action) const;
  View onDisappear(std::function<void()> action) const;
  // Runs the action after an evaluation in which the value differs from the
  // one of the previous evaluation.
  template <class T>
  View onChange(T value, std::function<void(const T& oldValue, const T& newValue)> action) const {
    return onChangeView(
        std::any(std::move(value)),
        [](const std::any& a, const std::any& b) {
          return std::any_cast<const T&>(a) == std::any_cast<const T&>(b);
        },
        [action = std::move(action)](const std::any& a, const std::any& b) {
          action(std::any_cast<const T&>(a), std::any_cast<const T&>(b));
        });
  }
  template <PreferenceKey K>
  View preference(typename K::Value value) const {
    return preferenceView(preferenceKeyInfo<K>(), std::any(std::move(value)));
  }
  template <PreferenceKey K>
  View onPreferenceChange(std::function<void(const typename K::Value&)> action) const {
    return onPreferenceChangeView(preferenceKeyInfo<K>(),
                                  [action = std::move(action)](const std::any& value) {
                                    action(std::any_cast<const typename K::Value&>(value));
                                  });
  }
  // Starts the body on its own thread when the view appears; its stop token
  // is triggered when the view disappears.
  View task(std::function<void(std::stop_token)> body) const;
  // The same, given its tree's clock (for sleeps that tests drive).
  View task(std::function<void(Clock& clock, std::stop_token)> body) const;
  // Runs the action every interval on the main thread while the view is shown.
  View onTimer(std::chrono::nanoseconds interval, std::function<void()> action) const;
  // Changes below this view are animated with the animation whenever the
  // value differs from the one of the previous evaluation.
  template <class T>
  View animation(const Animation& animation, T value) const {
    return animationView(animation, std::any(std::move(value)),
                         [](const std::any& a, const std::any& b) {
                           return std::any_cast<const T&>(a) == std::any_cast<const T&>(b);
                         });
  }

  // Gestures.
  View onTapGesture(std::function<void()> action) const;
  View simultaneousGesture(const DragGesture& gesture) const;

  // Accessibility.
  View accessibilityHidden(bool hidden) const;
  View accessibilityElement(AccessibilityChildBehavior children) const;
  View accessibilityLabel(std::string label) const;
  View accessibilityValue(std::string value) const;
  View accessibilityIdentifier(std::string identifier) const;
  View accessibilityAddTraits(AccessibilityTraits traits) const;
  View accessibilityRemoveTraits(AccessibilityTraits traits) const;
  View accessibilitySortPriority(double priority) const;
  // The element's frame (what a screen reader's touch finds and outlines) is
  // the view's frame inset by `inset` on every side; a negative inset grows
  // it beyond the view, a larger target than what is drawn.
  View accessibilityFrameInset(double inset) const;
  // Accessibility focus follows the binding both ways: true moves the focus
  // here; the focus moving elsewhere sets it false.
  View accessibilityFocused(const Binding<bool>& focused) const;
  // Focus is here while the binding holds `value`; the focus moving
  // elsewhere clears it (when it still holds `value`).
  template <class T>
  View accessibilityFocused(const Binding<std::optional<T>>& focus, T value) const;

 private:
  View idView(std::string id) const;
  View onChangeView(std::any value, std::function<bool(const std::any&, const std::any&)> equal,
                    std::function<void(const std::any&, const std::any&)> action) const;
  View preferenceView(const PreferenceKeyInfo& key, std::any value) const;
  View onPreferenceChangeView(const PreferenceKeyInfo& key,
                              std::function<void(const std::any&)> action) const;
  View animationView(const Animation& animation, std::any value,
                     std::function<bool(const std::any&, const std::any&)> equal) const;
  View accessibilityFocusedView(std::function<bool()> isFocused,
                                std::function<void(bool)> setFocused) const;

  std::shared_ptr<const ViewImpl> impl_;
};

using AnyView = View;

// The empty view: takes no space and, in stacks, no spacing.
View EmptyView();

}  // namespace platform::ui
