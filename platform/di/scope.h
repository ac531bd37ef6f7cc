#pragma once
// How a factory caches what it makes. A scope is an object with a fixed
// identity: caches are kept per scope, and a cached scope can be reset on a
// container manager.

#include <string>

namespace platform::di {

class Scope {
 public:
  enum class Caching {
    none,    // a new value on every resolution
    strong,  // the value stays cached until the scope is reset
    weak,    // the value stays cached while something outside holds it
  };

  // A caching scope of your own (for instance one per run); create it once
  // and keep it for the life of the process.
  Scope(std::string name, Caching caching) : name_(std::move(name)), caching_(caching) {}
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

  // A new value on every resolution (the default).
  static const Scope& unique();
  // One value for the life of the process.
  static const Scope& singleton();
  // One value for as long as something holds it (std::shared_ptr values only);
  // the next resolution after the last holder let go makes a new one.
  static const Scope& shared();

  const std::string& name() const { return name_; }
  Caching caching() const { return caching_; }

 private:
  std::string name_;
  Caching caching_;
};

}  // namespace platform::di
