/*
 * Stores typed values as entries of one JSON object and reads them back only as a matching kind.
 * set checks the text and numbers, turns the value into JSON and hands the change to SettingsFile,
 * which applies it to the file as it stands; value looks the entry up in the current view and
 * converts it. Each store has a mutex that is held for the whole of every read and write, because
 * SettingsFile does no locking between threads. The process-wide standard store is created on
 * first use under a separate mutex.
 */
#include "platform/settings/user_defaults.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/files/application_directories.h"
#include "platform/settings/settings_file.h"
#include "platform/text/unicode.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Json = SettingsFile::Document;

// JSON has no bytes: data is kept as {"$data": Base64}.
constexpr const char* kDataKey = "$data";

// The mutex guards both other members. No directory means the usual place, and no store means that
// the next call to standard() creates one.
struct Standard {
  std::mutex mutex;
  std::optional<fs::path> directory;
  std::shared_ptr<UserDefaults> store;
};

// Never deleted, so code that runs while the process exits can still use it.
Standard& standardStore() {
  static auto* instance = new Standard();
  return *instance;
}

// Gives nullopt for any mismatch and does not turn text into numbers or booleans into integers.
template <class T>
std::optional<T> convert(const Json& stored) {
  if constexpr (std::same_as<T, bool>) {
    if (stored.is_boolean()) return stored.get<bool>();
  } else if constexpr (std::same_as<T, double>) {
    if (stored.is_number()) return stored.get<double>();
  } else if constexpr (std::same_as<T, std::string>) {
    if (stored.is_string()) return stored.get<std::string>();
  } else if constexpr (std::same_as<T, Data>) {
    // The object must have exactly this one member, so another object that happens to contain
    // "$data" is not taken for data.
    if (stored.is_object() && stored.size() == 1 && stored.contains(kDataKey) &&
        stored[kDataKey].is_string()) {
      return Data::fromBase64(stored[kDataKey].get<std::string>());
    }
  } else {  // integers
    if (stored.is_number_integer()) {
      // The parser keeps non-negative integers as unsigned. They are compared as uint64 before
      // narrowing: 2^40 asked for as int exceeds 2147483647 and gives nullopt.
      if (stored.is_number_unsigned()) {
        const auto number = stored.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
          return static_cast<T>(number);
        }
        return std::nullopt;
      }
      const auto number = stored.get<std::int64_t>();
      if (number >= std::numeric_limits<T>::min() && number <= std::numeric_limits<T>::max()) {
        return static_cast<T>(number);
      }
    } else if (stored.is_number_float()) {
      // The upper limit is written as -min, a power of two that a double holds exactly (2^31 for
      // int), and is excluded. The int64 maximum would round up to 2^63 and let that value through
      // to an undefined cast.
      const double number = stored.get<double>();
      // 2^63 itself does not fit an int64.
      if (std::trunc(number) == number &&
          number >= static_cast<double>(std::numeric_limits<T>::min()) &&
          number < -static_cast<double>(std::numeric_limits<T>::min())) {
        return static_cast<T>(number);
      }
    }
  }
  return std::nullopt;
}

bool isValidUtf8(const std::string& text) {
  return unicodeScalars(text).has_value();
}

template <class T>
Json toJson(const T& value) {
  if constexpr (std::same_as<T, Data>) {
    return Json{{kDataKey, value.base64EncodedString()}};
  } else {
    return Json(value);
  }
}

}  // namespace

// The members are mutable because even a const read locks the mutex and may load the file again.
struct UserDefaults::State {
  explicit State(fs::path file) : file(std::move(file)) {}

  mutable std::mutex mutex;
  mutable SettingsFile file;
};

UserDefaults::UserDefaults(fs::path file) : state_(std::make_unique<State>(std::move(file))) {}

// Defined here because State is incomplete in the header, and unique_ptr needs the full type to
// delete it.
UserDefaults::~UserDefaults() = default;

std::shared_ptr<UserDefaults> UserDefaults::standard() {
  auto& standard = standardStore();
  std::lock_guard lock(standard.mutex);
  if (!standard.store) {
    // Repeats the choice made in standardDirectory() because calling that here would lock the same
    // non-recursive mutex twice.
    const auto directory =
        standard.directory ? *standard.directory : userConfigurationHome() / applicationName();
    standard.store = std::make_shared<UserDefaults>(directory / "user-defaults.json");
  }
  return standard.store;
}

fs::path UserDefaults::standardDirectory() {
  auto& standard = standardStore();
  {
    std::lock_guard lock(standard.mutex);
    if (standard.directory) return *standard.directory;
  }
  return userConfigurationHome() / applicationName();
}

void UserDefaults::setStandardDirectory(std::optional<fs::path> directory) {
  // Declared before the lock so that it is destroyed after it: if this was the last reference, the
  // old store is closed with the mutex already released.
  std::shared_ptr<UserDefaults> previous;
  auto& standard = standardStore();
  std::lock_guard lock(standard.mutex);
  standard.directory = std::move(directory);
  previous = std::exchange(standard.store, nullptr);
}

const fs::path& UserDefaults::file() const {
  return state_->file.path();
}

template <UserDefaultsValue T>
std::optional<T> UserDefaults::value(const std::string& key) const {
  // Held until the conversion is done, since values refers to the view, which another thread's
  // call could replace.
  std::lock_guard lock(state_->mutex);
  const auto& values = state_->file.current();
  auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  return convert<T>(*it);
}

bool UserDefaults::contains(const std::string& key) const {
  std::lock_guard lock(state_->mutex);
  return state_->file.current().contains(key);
}

template <UserDefaultsValue T>
bool UserDefaults::set(const std::string& key, const T& value) {
  // JSON can keep neither, and a value it cannot write would block every
  // later write of the store.
  if (!isValidUtf8(key)) return false;
  if constexpr (std::same_as<T, double>) {
    if (!std::isfinite(value)) return false;
  } else if constexpr (std::same_as<T, std::string>) {
    if (!isValidUtf8(value)) return false;
  }
  std::lock_guard lock(state_->mutex);
  // The change runs on the settings as just read from the file, so entries from other writers
  // survive. An existing entry is replaced, whatever its kind.
  return state_->file.update([&](Json& values) { values[key] = toJson(value); });
}

bool UserDefaults::removeObject(const std::string& key) {
  std::lock_guard lock(state_->mutex);
  // Erasing a missing key changes nothing, so the result tells whether the update was written, not
  // whether the entry existed.
  return state_->file.update([&](Json& values) { values.erase(key); });
}

// The templates are defined only in this file, so each kind must be instantiated here for callers
// to link. A new kind also needs a place in the concept, in convert and in both lists.
template std::optional<bool> UserDefaults::value<bool>(const std::string&) const;
template std::optional<int> UserDefaults::value<int>(const std::string&) const;
template std::optional<std::int64_t> UserDefaults::value<std::int64_t>(const std::string&) const;
template std::optional<double> UserDefaults::value<double>(const std::string&) const;
template std::optional<std::string> UserDefaults::value<std::string>(const std::string&) const;
template std::optional<Data> UserDefaults::value<Data>(const std::string&) const;
template bool UserDefaults::set<bool>(const std::string&, const bool&);
template bool UserDefaults::set<int>(const std::string&, const int&);
template bool UserDefaults::set<std::int64_t>(const std::string&, const std::int64_t&);
template bool UserDefaults::set<double>(const std::string&, const double&);
template bool UserDefaults::set<std::string>(const std::string&, const std::string&);
template bool UserDefaults::set<Data>(const std::string&, const Data&);

}  // namespace platform
