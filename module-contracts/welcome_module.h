/*
 * Describes the welcome screen's configuration and its empty output as plain structs whose
 * codingFields() ties JSON keys to members.
 */
#pragma once
// Contracts of the welcome screen, which opens a flow.

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "module-contracts/capture_module.h"
#include "platform/coding/coding_fields.h"
#include "platform/coding/raw_value.h"

namespace covenary {

// The enum and its raw values both expand this list, so a new case is added only here.
#define COVENARY_WELCOME_VARIANT_CASES(X) X(classic) X(talven)

enum class WelcomeVariant { COVENARY_WELCOME_VARIANT_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(WelcomeVariant, COVENARY_WELCOME_VARIANT_CASES)

struct WelcomeModuleConfiguration {
  // Tests fill these members by position, so keep their order.
  std::optional<std::vector<std::string>> descriptions;
  // The capture modules of the flow, in step order.
  std::optional<std::vector<CaptureModule>> modules;
  std::optional<std::string> nextButton;
  std::optional<std::string> title;
  std::optional<WelcomeVariant> variant;

  static constexpr auto codingFields() {
    using C = WelcomeModuleConfiguration;
    // Keys are spelled out, so renaming a member leaves the JSON unchanged.
    return std::tuple{platform::field("descriptions", &C::descriptions),
                      platform::field("modules", &C::modules),
                      platform::field("nextButton", &C::nextButton),
                      platform::field("title", &C::title), platform::field("variant", &C::variant)};
  }
};

struct WelcomeModuleOutput {
  // An empty tuple: the output has no members to code.
  static constexpr auto codingFields() { return std::tuple{}; }
};

}  // namespace covenary
