/*
 * The first set() of a name records what the environment held, with nullopt for an unset variable.
 * The destructor writes those records back.
 */
#pragma once
// Sets or clears environment variables for one test and restores them after.

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace platform::testing {

class ScopedEnvironment {
 public:
  ScopedEnvironment() = default;
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment() {
    for (const auto& [name, value] : saved_) apply(name, value);
  }

  // nullopt clears the variable.
  void set(const std::string& name, std::optional<std::string> value) {
    // Only the first call sees the value from before the test: HOME set to /a and then to /b still
    // returns to the original.
    if (!saved_.contains(name)) {
      const char* current = std::getenv(name.c_str());
      // Copied into a string, because the setenv below may invalidate getenv's pointer.
      saved_[name] = current ? std::optional<std::string>(current) : std::nullopt;
    }
    apply(name, value);
  }

 private:
  static void apply(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }

  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace platform::testing
