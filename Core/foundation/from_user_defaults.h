#pragma once
// A setting stored in the user defaults under a prefixed key. Every read and
// write goes to the store; nothing is cached. A read-modify-write through it
// is not atomic.

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/settings/user_defaults.h"

namespace core {

namespace detail {
template <class T>
struct StoredKind {
  using type = T;
  static constexpr bool optional = false;
};
template <class T>
struct StoredKind<std::optional<T>> {
  using type = T;
  static constexpr bool optional = true;
};
}  // namespace detail

// T is a kind the store keeps (bool, int, 64-bit integer, double, string,
// data) or an optional of one.
template <class T>
requires platform::UserDefaultsValue<typename detail::StoredKind<T>::type>
class FromUserDefaults {
  using Stored = typename detail::StoredKind<T>::type;
  static constexpr bool isOptional = detail::StoredKind<T>::optional;

 public:
  FromUserDefaults(
      const std::string& key, T defaultValue, const std::string& keyPrefix = "PralixUDKey_",
      std::shared_ptr<platform::UserDefaults> userDefaults = platform::UserDefaults::standard())
      : userDefaults_(std::move(userDefaults)),
        key_(keyPrefix + key),
        defaultValue_(std::move(defaultValue)) {}

  const std::string& key() const { return key_; }

  // The stored value; the default when it holds another kind. A missing entry
  // reads as the default, or as none for an optional setting.
  T wrappedValue() const {
    if constexpr (isOptional) {
      if (!userDefaults_->contains(key_)) return std::nullopt;
    }
    if (auto stored = userDefaults_->template value<Stored>(key_)) return *stored;
    return defaultValue_;
  }

  // Replaces the entry; none removes it, as the store keeps no null.
  void setWrappedValue(const T& value) {
    if constexpr (isOptional) {
      if (!value) {
        userDefaults_->removeObject(key_);
        return;
      }
      userDefaults_->set(key_, *value);
    } else {
      userDefaults_->set(key_, value);
    }
  }

 private:
  std::shared_ptr<platform::UserDefaults> userDefaults_;
  std::string key_;
  T defaultValue_;
};

}  // namespace core
