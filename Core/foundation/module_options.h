#pragma once
// Options a module attaches to its output; the navigator decides what they
// mean for the step.

#include <tuple>

#include "platform/coding/coding_fields.h"

namespace core {

struct ModuleOptions {
  bool complete;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("complete", &ModuleOptions::complete)};
  }
  bool operator==(const ModuleOptions&) const = default;
};

}  // namespace core
