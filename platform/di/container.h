#pragma once
// The base of a dependency container: it holds a manager, which containers
// may share so that their registrations, caches and scope resets are one.
// A container offers its services as members that return factories:
//
//   Factory<std::shared_ptr<Clock>> clock() const {
//     return makeFactory<std::shared_ptr<Clock>>("clock", [] { return std::make_shared<Clock>(); })
//         .scope(Scope::singleton());
//   }

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/di/container_manager.h"
#include "platform/di/factory.h"
#include "platform/di/scope.h"

namespace platform::di {

class Container {
 public:
  explicit Container(std::shared_ptr<ContainerManager> manager) : manager_(std::move(manager)) {}
  virtual ~Container() = default;

  const std::shared_ptr<ContainerManager>& manager() const { return manager_; }

 protected:
  template <class T>
  Factory<T> makeFactory(std::string key, std::function<T()> closure) const {
    return Factory<T>(manager_, std::move(key), std::move(closure));
  }

  template <class P, class T>
  ParameterFactory<P, T> makeParameterFactory(std::string key, std::function<T(P)> closure) const {
    return ParameterFactory<P, T>(manager_, std::move(key), std::move(closure));
  }

 private:
  std::shared_ptr<ContainerManager> manager_;
};

}  // namespace platform::di
