#pragma once
// A small state container for native modules: one state value, changed only
// by a reducer for each event, watched by listeners, with middlewares in
// front that may pass an event on, change it, drop it or start new ones.
// Main thread only, except the dispatch handed to middlewares, which may be
// called from any thread (it hops to the main queue).
//
//   auto store = createStore<Counter, Tap, Loaded>(Counter{}, reduce, {logEvents});
//   auto subscription = store->subscribe([](const Counter& state) { ... });
//   store->dispatch(Event<Tap, Loaded>::user(Tap{}));

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "Core/runtime/disposable.h"
#include "platform/coding/uuid.h"
#include "platform/dispatch/main_queue.h"

namespace core {

// What the user did, or what the system reported.
template <class UserAction, class SystemAction>
struct Event {
  struct User {
    UserAction action;
  };
  struct System {
    SystemAction action;
  };

  static Event user(UserAction action) { return {User{std::move(action)}}; }
  static Event system(SystemAction action) { return {System{std::move(action)}}; }

  std::variant<User, System> value;
};

template <class State, class UserAction, class SystemAction>
class Store;

template <class State, class UserAction, class SystemAction>
std::shared_ptr<Store<State, UserAction, SystemAction>> createStore(
    State initialState, typename Store<State, UserAction, SystemAction>::Reducer reducer,
    std::vector<typename Store<State, UserAction, SystemAction>::Middleware> middlewares);

template <class State, class UserAction, class SystemAction>
class Store : public std::enable_shared_from_this<Store<State, UserAction, SystemAction>> {
 public:
  using StoreEvent = Event<UserAction, SystemAction>;
  using Reducer = std::function<void(State&, const StoreEvent&)>;
  using Listener = std::function<void(const State&)>;
  using GetState = std::function<State()>;
  // Sends an event through every middleware from the first; from any thread.
  using Dispatch = std::function<void(StoreEvent)>;
  using Next = std::function<void(StoreEvent)>;
  // getState and next are valid during the call only; dispatch may be kept.
  using Middleware =
      std::function<void(const StoreEvent&, const GetState&, const Dispatch&, const Next&)>;

  State state() const { return state_; }

  // Returns when the event went through the chain (or was dropped).
  void dispatch(StoreEvent event) {
    if (!dispatchChain_) dispatchChain_ = link(0);
    (*dispatchChain_)(std::move(event));
  }

  // Calls the listener at once with the current state, then after every
  // reduction, until the returned subscription is disposed or released.
  std::shared_ptr<Disposable> subscribe(Listener listener) {
    const platform::UUID id;
    listeners_.emplace(id, listener);
    listener(state_);
    return std::make_shared<Disposable>([weak = this->weak_from_this(), id] {
      if (const auto store = weak.lock()) store->listeners_.erase(id);
    });
  }

 private:
  friend std::shared_ptr<Store> createStore<State, UserAction, SystemAction>(
      State, Reducer, std::vector<Middleware>);

  Store(State initialState, Reducer reducer, std::vector<Middleware> middlewares)
      : reducer_(std::move(reducer)),
        middlewares_(std::move(middlewares)),
        state_(std::move(initialState)) {}

  // The chain from middleware `index` on; links hold the store weakly.
  std::function<void(StoreEvent)> link(std::size_t index) {
    const std::weak_ptr<Store> weak = this->weak_from_this();
    if (index == middlewares_.size()) {
      return [weak](StoreEvent event) {
        if (const auto store = weak.lock()) store->reduce(event);
      };
    }
    return [weak, index, next = link(index + 1)](StoreEvent event) {
      const auto store = weak.lock();
      if (!store) return;
      const GetState getState = [&store] { return store->state_; };
      store->middlewares_[index](event, getState, store->storeDispatch(), next);
    };
  }

  Dispatch storeDispatch() {
    return [weak = this->weak_from_this()](StoreEvent event) {
      auto store = weak.lock();
      if (!store) return;
      if (platform::MainQueue::isMainThread()) {
        store->dispatch(std::move(event));
      } else {
        platform::mainQueue()->async(
            [store = std::move(store), event = std::move(event)] { store->dispatch(event); });
      }
    };
  }

  void reduce(const StoreEvent& event) {
    reducer_(state_, event);
    const State reduced = state_;
    // A listener may subscribe or dispose others while being told.
    std::vector<platform::UUID> ids;
    for (const auto& entry : listeners_) ids.push_back(entry.first);
    for (const auto& id : ids) {
      const auto found = listeners_.find(id);
      if (found == listeners_.end()) continue;
      const Listener listener = found->second;
      listener(reduced);
    }
  }

  Reducer reducer_;
  std::map<platform::UUID, Listener> listeners_;
  std::optional<std::function<void(StoreEvent)>> dispatchChain_;
  std::vector<Middleware> middlewares_;
  State state_;
};

template <class State, class UserAction, class SystemAction>
std::shared_ptr<Store<State, UserAction, SystemAction>> createStore(
    State initialState, typename Store<State, UserAction, SystemAction>::Reducer reducer,
    std::vector<typename Store<State, UserAction, SystemAction>::Middleware> middlewares) {
  return std::shared_ptr<Store<State, UserAction, SystemAction>>(
      new Store<State, UserAction, SystemAction>(std::move(initialState), std::move(reducer),
                                                 std::move(middlewares)));
}

}  // namespace core
