#pragma once
// View state and bindings, and the hooks through which a component's body
// reaches what outlives one evaluation:
//
//   View body() const {
//     auto expanded = useState(false);          // kept while the view keeps its identity
//     auto theme = useEnvironment<ThemeKey>();  // read from the ancestors
//     auto model = useObservedObject(model_);   // re-evaluates this body when it changes
//     ...
//   }
//
// Hooks are called in the same order on every evaluation of a body (not
// inside conditions or loops); a hook of another type at the same place stops
// the process. They are main-thread only, as is writing state.

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/ui/clock.h"
#include "platform/ui/node.h"
#include "platform/ui/observable_object.h"
#include "platform/ui/view.h"

namespace platform::ui {

namespace detail {
// Runs a component's body with the node as the owner of its hooks.
View evaluateBody(Node& node, const std::function<View()>& body);
// The node whose body is being evaluated; stops the process outside a body.
Node& currentHookNode();
std::size_t nextHookIndex();
// A state change of the node behind the link: it is evaluated again at the
// next update of its tree (and, inside withAnimation, animated).
void invalidate(const std::shared_ptr<NodeLink>& link);
void requireMainThread(const char* what);
[[noreturn]] void hookOrderMismatch();

template <class T, class Make>
std::shared_ptr<T> hookSlot(Make make) {
  Node& node = currentHookNode();
  const std::size_t index = nextHookIndex();
  auto& hooks = node.hooks();
  if (index == hooks.size()) {
    hooks.push_back({&typeid(T), std::shared_ptr<void>(make(node))});
  } else if (*hooks[index].type != typeid(T)) {
    hookOrderMismatch();
  }
  return std::static_pointer_cast<T>(hooks[index].value);
}
}  // namespace detail

// A value read and written through functions: a view that does not own a
// value edits its owner's.
template <class T>
class Binding {
 public:
  Binding(std::function<T()> get, std::function<void(T)> set)
      : get_(std::move(get)), set_(std::move(set)) {}
  // A binding that ignores writes.
  static Binding constant(T value) {
    return Binding([value] { return value; }, [](T) {});
  }

  T get() const { return get_(); }
  void set(T value) const { set_(std::move(value)); }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
};

// State owned by a view. Copies share the value; a write that changes it
// (for types with ==, a write of an equal value changes nothing) evaluates the
// owning view again. Writes after the view has gone change only the copy.
template <class T>
class State {
 public:
  explicit State(T initial, std::shared_ptr<NodeLink> owner = nullptr)
      : box_(std::make_shared<Box>(Box{std::move(initial), std::move(owner)})) {}

  const T& get() const { return box_->value; }
  void set(T value) const {
    detail::requireMainThread("State::set");
    if constexpr (std::equality_comparable<T>) {
      if (box_->value == value) return;
    }
    box_->value = std::move(value);
    if (box_->owner) detail::invalidate(box_->owner);
  }
  Binding<T> binding() const {
    return Binding<T>([box = box_] { return box->value; },
                      [state = *this](T value) { state.set(std::move(value)); });
  }

 private:
  struct Box {
    T value;
    std::shared_ptr<NodeLink> owner;
  };
  std::shared_ptr<Box> box_;
};

// The view's state: `initial` is used only when the view first appears with
// its identity; later evaluations keep the value it has.
template <class T>
State<T> useState(T initial) {
  return *detail::hookSlot<State<T>>(
      [&](Node& node) { return std::make_shared<State<T>>(std::move(initial), node.link()); });
}

// Accessibility focus state: false or absent means not focused. Bind it to
// views with `.accessibilityFocused(...)`.
template <class T>
State<T> useFocusState() {
  return useState<T>(T{});
}

template <EnvironmentKey K>
typename K::Value useEnvironment() {
  return detail::currentHookNode().environment().template get<K>();
}
inline const EnvironmentValues& useEnvironmentValues() {
  return detail::currentHookNode().environment();
}

// The clock of the body's tree: the one its timers, animations and tasks run
// on (a virtual one in tests). Shared, so that work started by the body may
// keep it.
std::shared_ptr<Clock> useClock();

namespace detail {
struct ObservedSlot {
  std::shared_ptr<ObservableObject> object;
  std::shared_ptr<void> subscription;
};
void observe(ObservedSlot& slot, std::shared_ptr<ObservableObject> object, Node& node);
}  // namespace detail

// Evaluates this body again (and only the views below it) whenever the
// object announces a change.
template <class O>
requires std::derived_from<O, ObservableObject> std::shared_ptr<O> useObservedObject(
    std::shared_ptr<O> object) {
  auto slot = detail::hookSlot<detail::ObservedSlot>(
      [](Node&) { return std::make_shared<detail::ObservedSlot>(); });
  detail::observe(*slot, object, detail::currentHookNode());
  return object;
}

template <class T>
View View::accessibilityFocused(const Binding<std::optional<T>>& focus, T value) const {
  return accessibilityFocusedView([focus, value] { return focus.get() == value; },
                                  [focus, value](bool focused) {
                                    if (focused) {
                                      focus.set(value);
                                    } else if (focus.get() == value) {
                                      focus.set(std::nullopt);
                                    }
                                  });
}

}  // namespace platform::ui
