/*
 * Keeps a table of classes by name and reads properties through their superclass links.
 * Registration resolves the superclass name to a shared pointer once, so later reads follow
 * pointers and need neither the table nor its lock. The table sits behind a shared mutex: lookups
 * may overlap, while registering and removing are exclusive. A class is immutable after
 * registration and lives as long as someone holds it, even once removed.
 */
#include "platform/runtime/object_runtime.h"

#include <map>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>

namespace platform {

std::vector<std::string> RuntimeClass::declaredPropertyNames() const {
  std::vector<std::string> names;
  names.reserve(definition_.properties.size());
  for (const auto& property : definition_.properties) names.push_back(property.name);
  return names;
}

std::shared_ptr<RuntimeObject> RuntimeClass::createInstance() const {
  return definition_.makeInstance ? definition_.makeInstance() : nullptr;
}

std::any RuntimeClass::value(const RuntimeObject& instance, const std::string& key) const {
  // Starts at the class itself, so a property redeclared in a subclass hides the superclass's one.
  for (const RuntimeClass* cls = this; cls != nullptr; cls = cls->superclass_.get()) {
    for (const auto& property : cls->definition_.properties) {
      // A matching property without a reader ends the search with an empty value; superclasses are
      // not tried.
      if (property.name == key) return property.read ? property.read(instance) : std::any();
    }
  }
  return {};
}

struct ObjectRuntime::State {
  mutable std::shared_mutex mutex;
  std::map<std::string, std::shared_ptr<const RuntimeClass>, std::less<>> classes;
};

ObjectRuntime::ObjectRuntime() : state_(std::make_unique<State>()) {}
// Defined here because destroying the unique_ptr needs the complete State.
ObjectRuntime::~ObjectRuntime() = default;

ObjectRuntime& ObjectRuntime::shared() {
  // Never destroyed: classes may be registered and looked up from static
  // initialisers and destructors of other libraries.
  static auto* runtime = new ObjectRuntime();
  return *runtime;
}

std::shared_ptr<const RuntimeClass> ObjectRuntime::registerClass(
    RuntimeClassDefinition definition) {
  // Held from the duplicate check to the insertion, so two threads cannot both register one name.
  std::unique_lock lock(state_->mutex);
  if (state_->classes.contains(definition.name)) {
    throw std::invalid_argument("Class " + definition.name + " is already registered");
  }
  // The superclass must already be in the table, so a chain cannot form a cycle and value() always
  // reaches its end.
  std::shared_ptr<const RuntimeClass> superclass;
  if (definition.superclassName) {
    auto it = state_->classes.find(*definition.superclassName);
    if (it == state_->classes.end()) {
      throw std::invalid_argument("Superclass " + *definition.superclassName + " of " +
                                  definition.name + " is not registered");
    }
    superclass = it->second;
  }
  // Copied first, as the definition is moved from before the name is used as the key.
  auto name = definition.name;
  // Uses new because the constructor is private and std::make_shared could not reach it.
  std::shared_ptr<const RuntimeClass> cls(
      new RuntimeClass(std::move(definition), std::move(superclass)));
  state_->classes.emplace(std::move(name), cls);
  return cls;
}

std::shared_ptr<const RuntimeClass> ObjectRuntime::lookUpClass(const std::string& name) const {
  std::shared_lock lock(state_->mutex);
  auto it = state_->classes.find(name);
  return it == state_->classes.end() ? nullptr : it->second;
}

void ObjectRuntime::removeClass(const std::string& name) {
  // Dropping the last reference destroys the definition's function objects, and a destructor there
  // that called the runtime would block on the held mutex.
  std::shared_ptr<const RuntimeClass> removed;  // released after the lock
  std::unique_lock lock(state_->mutex);
  if (auto it = state_->classes.find(name); it != state_->classes.end()) {
    removed = std::move(it->second);
    state_->classes.erase(it);
  }
}

}  // namespace platform
