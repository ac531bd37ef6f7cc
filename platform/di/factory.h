#pragma once
// Factories: a key (the property's name), a default closure and a scope,
// resolved through a container manager. Registering a closure on a factory
// replaces the closure for its key and value type on the manager, for every
// factory of that key and for the rest of the process, and drops the key's
// cached values. Factories are cheap; containers build one on every access.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "platform/coding/fatal_error.h"
#include "platform/di/container_manager.h"
#include "platform/di/scope.h"

namespace platform::di {

namespace detail {

template <class T>
struct IsSharedPtr : std::false_type {};
template <class U>
struct IsSharedPtr<std::shared_ptr<U>> : std::true_type {};

template <class T>
ScopedBuild scopedBuild(const std::string& key, const Scope& scope,
                        const std::function<T()>& make) {
  ScopedBuild build;
  if (scope.caching() == Scope::Caching::weak) {
    if constexpr (IsSharedPtr<T>::value) {
      using Weak = std::weak_ptr<typename T::element_type>;
      build.read = [](const std::any& entry) -> std::optional<std::any> {
        if (T value = std::any_cast<const Weak&>(entry).lock()) return std::any(std::move(value));
        return std::nullopt;
      };
      build.make = [&make] {
        T value = make();
        Weak entry = value;
        return std::pair<std::any, std::any>(std::move(value), std::move(entry));
      };
    } else {
      platform::fatalError("Factory " + key + ": scope " + scope.name() +
                           " caches only std::shared_ptr values");
    }
  } else {
    build.read = [](const std::any& entry) -> std::optional<std::any> { return entry; };
    build.make = [&make] {
      std::any value = make();
      return std::pair<std::any, std::any>(value, value);
    };
  }
  return build;
}

}  // namespace detail

template <class T>
class Factory {
 public:
  Factory(std::shared_ptr<ContainerManager> manager, std::string key, std::function<T()> closure)
      : manager_(std::move(manager)), key_(std::move(key)), closure_(std::move(closure)) {}

  // The same factory with a scope; without one the manager's default applies.
  Factory scope(const Scope& scope) const {
    Factory copy = *this;
    copy.scope_ = &scope;
    return copy;
  }

  T operator()() const { return resolve(); }

  T resolve() const {
    std::function<T()> make = closure_;
    if (auto registered = manager_->registeredClosure(managerKey())) {
      make = std::any_cast<std::function<T()>>(std::move(*registered));
    }
    const Scope& scope = manager_->effectiveScope(scope_);
    if (scope.caching() == Scope::Caching::none) return make();
    return std::any_cast<T>(
        manager_->resolveScoped(managerKey(), scope, detail::scopedBuild(key_, scope, make)));
  }

  void registerClosure(std::function<T()> closure) const {
    manager_->registerClosure(managerKey(), std::any(std::move(closure)));
  }

  const std::string& key() const { return key_; }

 private:
  detail::FactoryKey managerKey() const { return {key_, std::type_index(typeid(T()))}; }

  std::shared_ptr<ContainerManager> manager_;
  std::string key_;
  std::function<T()> closure_;
  const Scope* scope_ = nullptr;
};

// A factory whose closure and resolution take one argument. A caching scope
// caches the first value made, whatever the argument of later resolutions.
template <class P, class T>
class ParameterFactory {
 public:
  ParameterFactory(std::shared_ptr<ContainerManager> manager, std::string key,
                   std::function<T(P)> closure)
      : manager_(std::move(manager)), key_(std::move(key)), closure_(std::move(closure)) {}

  ParameterFactory scope(const Scope& scope) const {
    ParameterFactory copy = *this;
    copy.scope_ = &scope;
    return copy;
  }

  T operator()(P parameter) const { return resolve(std::move(parameter)); }

  T resolve(P parameter) const {
    std::function<T(P)> closure = closure_;
    if (auto registered = manager_->registeredClosure(managerKey())) {
      closure = std::any_cast<std::function<T(P)>>(std::move(*registered));
    }
    const Scope& scope = manager_->effectiveScope(scope_);
    if (scope.caching() == Scope::Caching::none) return closure(std::move(parameter));
    std::function<T()> make = [&] { return closure(std::move(parameter)); };
    return std::any_cast<T>(
        manager_->resolveScoped(managerKey(), scope, detail::scopedBuild(key_, scope, make)));
  }

  void registerClosure(std::function<T(P)> closure) const {
    manager_->registerClosure(managerKey(), std::any(std::move(closure)));
  }

  const std::string& key() const { return key_; }

 private:
  detail::FactoryKey managerKey() const { return {key_, std::type_index(typeid(T(P)))}; }

  std::shared_ptr<ContainerManager> manager_;
  std::string key_;
  std::function<T(P)> closure_;
  const Scope* scope_ = nullptr;
};

}  // namespace platform::di
