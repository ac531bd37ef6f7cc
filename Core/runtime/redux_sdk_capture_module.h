#pragma once
// A native module that keeps its screen state in a Store: every bootstrap
// makes a new store from initialState(), reducer() and middlewares(), which
// derived modules override (the first two must be).

#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include "Core/runtime/sdk_capture_module.h"
#include "Core/runtime/store.h"
#include "platform/coding/fatal_error.h"

namespace core {

// The name of a module's class without namespaces ("DocumentModule"), as
// messages name it.
std::string unqualifiedModuleTypeName(const std::type_info& type);

template <class Configuration, class Input, class State, class UserAction, class SystemAction>
class ReduxSDKCaptureModule : public SDKCaptureModule<Configuration, Input> {
 public:
  using ModuleStore = Store<State, UserAction, SystemAction>;

  // Stores what the executor hands over, then replaces the store.
  void bootstrap(const Instruction& instruction,
                 std::shared_ptr<NavigationMiddlewareProtocol> navigationMiddleware,
                 std::shared_ptr<I18NProtocol> i18n,
                 SDKCaptureModuleProtocol::OnMedia onMedia) override {
    SDKCaptureModule<Configuration, Input>::bootstrap(instruction, std::move(navigationMiddleware),
                                                      std::move(i18n), std::move(onMedia));
    auto state = initialState();
    auto reduce = reducer();
    auto made = createStore<State, UserAction, SystemAction>(std::move(state), std::move(reduce),
                                                             middlewares());
    std::lock_guard lock(storeMutex_);
    store_ = std::move(made);
  }

 protected:
  // None before the first bootstrap.
  std::shared_ptr<ModuleStore> store() const {
    std::lock_guard lock(storeMutex_);
    return store_;
  }

  virtual State initialState() {
    platform::fatalError(unqualifiedModuleTypeName(typeid(*this)) +
                         " must override initialState()");
  }
  virtual typename ModuleStore::Reducer reducer() {
    platform::fatalError(unqualifiedModuleTypeName(typeid(*this)) + " must override reducer()");
  }
  virtual std::vector<typename ModuleStore::Middleware> middlewares() { return {}; }

 private:
  mutable std::mutex storeMutex_;
  std::shared_ptr<ModuleStore> store_;
};

}  // namespace core
