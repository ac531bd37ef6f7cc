#pragma once
// The registrations and scope caches that containers share. Registrations and
// cached values are found by the pair of key and value type. All state is
// guarded by the manager's lock, which is never held while a factory runs:
// a factory may resolve others, and two threads resolving one scoped value
// for the first time build it once (the second waits for the first). A
// factory that resolves itself stops the process; two factories that resolve
// each other from two threads at once would wait for each other forever.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>

#include "platform/di/scope.h"

namespace platform::di {

namespace detail {

struct FactoryKey {
  std::string name;
  std::type_index type;
  bool operator==(const FactoryKey&) const = default;
};

// How a scoped resolution reads a cached entry (nothing when a weakly held
// value is gone) and makes a new value together with the entry to cache.
struct ScopedBuild {
  std::function<std::optional<std::any>(const std::any& entry)> read;
  std::function<std::pair<std::any, std::any>()> make;  // {value, entry}
};

}  // namespace detail

template <class T>
class Factory;
template <class P, class T>
class ParameterFactory;

class ContainerManager {
 public:
  ContainerManager();
  ~ContainerManager();
  ContainerManager(const ContainerManager&) = delete;
  ContainerManager& operator=(const ContainerManager&) = delete;

  // The scope of factories that name none; unique unless changed.
  const Scope& defaultScope() const;
  void setDefaultScope(const Scope& scope);

  // Empties the cache of every factory in the scope; registrations stay.
  void reset(const Scope& scope);
  // Drops every registration and every cached value (for tests).
  void reset();

 private:
  template <class T>
  friend class Factory;
  template <class P, class T>
  friend class ParameterFactory;

  // Replaces the closure for the key and drops the key's cached values.
  void registerClosure(const detail::FactoryKey& key, std::any closure);
  // The registered closure (a std::function of the factory's signature).
  std::optional<std::any> registeredClosure(const detail::FactoryKey& key) const;
  const Scope& effectiveScope(const Scope* scope) const;
  std::any resolveScoped(const detail::FactoryKey& key, const Scope& scope,
                         const detail::ScopedBuild& build);

  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform::di
