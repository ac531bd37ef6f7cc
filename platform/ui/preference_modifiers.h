#pragma once
// Preferences: values views pass up to their ancestors. The tree gathers a
// key's values below a change handler after layout, reduced in tree order; a
// preference set on a view stands for its whole subtree.

#include <any>
#include <functional>

#include "platform/ui/modifier.h"

namespace platform::ui {

class PreferenceModifier final : public Modifier {
 public:
  PreferenceModifier(View content, const PreferenceKeyInfo& key, std::any value)
      : Modifier(std::move(content)), key_(key), value_(std::move(value)) {}
  std::string typeName() const override { return "Preference"; }
  const PreferenceKeyInfo& key() const { return key_; }
  const std::any& value() const { return value_; }

 private:
  const PreferenceKeyInfo& key_;
  std::any value_;
};

class OnPreferenceChangeModifier final : public Modifier {
 public:
  OnPreferenceChangeModifier(View content, const PreferenceKeyInfo& key,
                             std::function<void(const std::any&)> action)
      : Modifier(std::move(content)), key_(key), action_(std::move(action)) {}
  std::string typeName() const override { return "OnPreferenceChange"; }
  const PreferenceKeyInfo& key() const { return key_; }
  const std::function<void(const std::any&)>& action() const { return action_; }

 private:
  const PreferenceKeyInfo& key_;
  std::function<void(const std::any&)> action_;
};

// The value of the key below the node, reduced in tree order from its default.
std::any preferenceValue(const Node& node, const PreferenceKeyInfo& key);

}  // namespace platform::ui
