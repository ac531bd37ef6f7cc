#pragma once
// User defaults: a small persistent store of named values, one JSON file per
// application. Every write replaces the file atomically (a temporary file
// renamed over it). Safe to use from any thread, and from any number of stores
// and processes on one file: each write changes the file as it stands, under
// a lock, and reads see what the others wrote.

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/coding/data.h"

namespace platform {

// The kinds of value the store keeps.
template <class T>
concept UserDefaultsValue =
    std::same_as<T, bool> || std::same_as<T, int> || std::same_as<T, std::int64_t> ||
    std::same_as<T, double> || std::same_as<T, std::string> || std::same_as<T, Data>;

class UserDefaults {
 public:
  // The store kept in the given file; a missing file starts it empty. A file
  // that exists but cannot be read as settings is moved aside (renamed to
  // "<file>.corrupt-<UTC time>", with a warning on standard error), never
  // overwritten, and the store starts empty.
  explicit UserDefaults(std::filesystem::path file);
  ~UserDefaults();
  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;

  // The host application's store: "user-defaults.json" in standardDirectory().
  static std::shared_ptr<UserDefaults> standard();
  // $XDG_CONFIG_HOME (or ~/.config) / the application's name (the main
  // bundle's identifier, else the executable's name), unless overridden.
  static std::filesystem::path standardDirectory();
  // Moves the standard store (tests use a temporary folder); nullopt returns
  // to the usual place. Holders of the earlier store keep their own file.
  static void setStandardDirectory(std::optional<std::filesystem::path> directory);

  const std::filesystem::path& file() const;

  // The stored value when it is of the asked kind: a double reads any number,
  // an integer only a number with an integral value, a boolean only a
  // boolean; nullopt for a missing entry or one of another kind.
  template <UserDefaultsValue T>
  std::optional<T> value(const std::string& key) const;

  bool contains(const std::string& key) const;

  // Stores the value and writes the file; returns false when the file could
  // not be written (the value is kept in memory all the same, until the file
  // changes), and for a non-finite double or a key or string that is not
  // UTF-8, which are not stored at all.
  template <UserDefaultsValue T>
  bool set(const std::string& key, const T& value);
  bool set(const std::string& key, const char* value) { return set(key, std::string(value)); }

  bool removeObject(const std::string& key);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
