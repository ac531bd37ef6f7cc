#pragma once
// The run's displayed locale once start-up has chosen it; empty before.
// Safe from any thread.

#include <optional>

#include "Core/configuration/corvane_locale.h"
#include "Core/foundation/locked.h"

namespace core {

class DisplayedLocaleStore {
 public:
  DisplayedLocaleStore() : locale_(std::nullopt) {}

  void setLocale(CorvaneLocale locale) {
    locale_.withLock([&](std::optional<CorvaneLocale>& stored) { stored = std::move(locale); });
  }
  std::optional<CorvaneLocale> locale() const {
    return locale_.withLock([](const std::optional<CorvaneLocale>& stored) { return stored; });
  }

 private:
  mutable Locked<std::optional<CorvaneLocale>> locale_;
};

}  // namespace core
