#pragma once
// Contract of the consent module.

#include <tuple>

namespace covenary {

struct ConsentModuleOutput {
  static constexpr auto codingFields() { return std::tuple{}; }
};

}  // namespace covenary
