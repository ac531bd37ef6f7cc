#pragma once
// The environment: values a view reads from its ancestors. A value written by
// a view reaches only its subtree; a key nobody wrote gives its default, which
// is computed again on every read (so a default may follow outside state).
//
// A key is a type with a `Value` and a `static Value defaultValue()`:
//
//   struct ThemeKey {
//     using Value = Theme;
//     static Value defaultValue() { return Theme::current(); }
//   };
//   env.get<ThemeKey>();  env.set<ThemeKey>(theme);

#include <concepts>
#include <memory>
#include <typeindex>
#include <utility>

namespace platform::ui {

template <class K>
concept EnvironmentKey = requires {
  typename K::Value;
  { K::defaultValue() } -> std::convertible_to<typename K::Value>;
};

class EnvironmentValues {
 public:
  template <EnvironmentKey K>
  typename K::Value get() const {
    if (const void* value = find(typeid(K))) return *static_cast<const typename K::Value*>(value);
    return K::defaultValue();
  }

  template <EnvironmentKey K>
  bool contains() const {
    return find(typeid(K)) != nullptr;
  }

  // Copies share what was written before: a write costs one small entry.
  template <EnvironmentKey K>
  void set(typename K::Value value) {
    head_ = std::make_shared<const Entry>(
        Entry{typeid(K), std::make_shared<const typename K::Value>(std::move(value)), head_});
  }

 private:
  struct Entry {
    std::type_index key;
    std::shared_ptr<const void> value;
    std::shared_ptr<const Entry> next;
  };

  const void* find(std::type_index key) const {
    for (const Entry* entry = head_.get(); entry != nullptr; entry = entry->next.get()) {
      if (entry->key == key) return entry->value.get();
    }
    return nullptr;
  }

  std::shared_ptr<const Entry> head_;
};

}  // namespace platform::ui
