#pragma once
// A small object runtime: classes registered by name, each with the
// properties it declares itself, a plain constructor and key-value reading
// of properties (through the superclass chain, as key-value coding does).
// Code shipped outside the kit registers its classes here, typically from a
// static initialiser, and the kit looks them up by name.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The base of objects that the runtime creates.
class RuntimeObject {
 public:
  virtual ~RuntimeObject() = default;
};

struct RuntimeProperty {
  std::string name;
  // Reads the property of an instance of the declaring class (or a subclass).
  std::function<std::any(const RuntimeObject&)> read;
};

struct RuntimeClassDefinition {
  std::string name;
  std::optional<std::string> superclassName;                     // must be registered already
  std::vector<RuntimeProperty> properties;                       // declared by this class itself
  std::function<std::shared_ptr<RuntimeObject>()> makeInstance;  // empty: no plain constructor
};

class RuntimeClass {
 public:
  const std::string& name() const { return definition_.name; }
  const std::shared_ptr<const RuntimeClass>& superclass() const { return superclass_; }
  // The names of the properties the class declares itself, superclasses' not
  // included, in declaration order.
  std::vector<std::string> declaredPropertyNames() const;
  // A new instance from the plain constructor; nullptr when there is none.
  std::shared_ptr<RuntimeObject> createInstance() const;
  // The instance's value for the key, looked up in this class and then its
  // superclasses; an empty std::any when no class declares the key.
  std::any value(const RuntimeObject& instance, const std::string& key) const;

 private:
  friend class ObjectRuntime;
  RuntimeClass(RuntimeClassDefinition definition, std::shared_ptr<const RuntimeClass> superclass)
      : definition_(std::move(definition)), superclass_(std::move(superclass)) {}

  RuntimeClassDefinition definition_;
  std::shared_ptr<const RuntimeClass> superclass_;
};

class ObjectRuntime {
 public:
  ObjectRuntime();
  ~ObjectRuntime();
  ObjectRuntime(const ObjectRuntime&) = delete;
  ObjectRuntime& operator=(const ObjectRuntime&) = delete;

  // The process's runtime.
  static ObjectRuntime& shared();

  // Throws std::invalid_argument for a name already registered or a
  // superclass that is not.
  std::shared_ptr<const RuntimeClass> registerClass(RuntimeClassDefinition definition);
  // nullptr when no class has the name.
  std::shared_ptr<const RuntimeClass> lookUpClass(const std::string& name) const;
  // Takes a class out again (for tests); its subclasses keep their link to it.
  void removeClass(const std::string& name);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
