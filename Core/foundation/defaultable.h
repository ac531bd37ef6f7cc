#pragma once
// Defaultable: types with a default value, used where a missing value reads
// as that default (scoped configuration records). A type opts in with
//   static T defaultValue();
// Maps whose values are Defaultable are Defaultable too: the empty map.

#include <concepts>
#include <map>
#include <optional>
#include <unordered_map>

namespace core {

template <class T>
struct DefaultValueOf {};

template <class T>
requires requires {
  { T::defaultValue() } -> std::convertible_to<T>;
}
struct DefaultValueOf<T> {
  static T get() { return T::defaultValue(); }
};

template <class T>
concept Defaultable = requires {
  { DefaultValueOf<T>::get() } -> std::convertible_to<T>;
};

template <class K, Defaultable V, class C, class A>
struct DefaultValueOf<std::map<K, V, C, A>> {
  static std::map<K, V, C, A> get() { return {}; }
};

template <class K, Defaultable V, class H, class E, class A>
struct DefaultValueOf<std::unordered_map<K, V, H, E, A>> {
  static std::unordered_map<K, V, H, E, A> get() { return {}; }
};

template <Defaultable T>
T defaultValue() {
  return DefaultValueOf<T>::get();
}

// The value when present, else the type's default, read anew on each call.
template <Defaultable T>
T orDefault(const std::optional<T>& value) {
  return value ? *value : defaultValue<T>();
}

}  // namespace core
