#pragma once
// The typed view of the remote SDK configuration: the kit's feature switches
// and per-module overrides. It never fails to decode: a section that cannot
// be read falls back to its default as a whole.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "Core/foundation/json.h"
#include "platform/coding/coding_fields.h"
#include "platform/coding/coding_fwd.h"

namespace core {

struct SDKConfigResponse {
  struct SdkFeatures {
    bool enableRequireApplicantConsents = true;
    bool disableBehaviouralAnalytics = false;
    bool disableEssentialAnalytics = false;
    // Carried, not acted on.
    bool useCustomizedApiRequests = false;

    static SdkFeatures defaultValue() { return {}; }
    // An object; a missing or null member takes its default, any other
    // non-boolean member fails the whole section.
    static SdkFeatures decode(const platform::Decoder& decoder);
    void encode(platform::Encoder& encoder) const;
    bool operator==(const SdkFeatures&) const = default;
  };

  struct WebModuleOverride {
    bool enabled = false;

    static constexpr auto codingFields() {
      return std::tuple{platform::field("enabled", &WebModuleOverride::enabled)};
    }
    bool operator==(const WebModuleOverride&) const = default;
  };

  struct ModuleOverride {
    std::optional<WebModuleOverride> shouldUseWeb;

    static ModuleOverride defaultValue() { return {}; }
    static constexpr auto codingFields() {
      return std::tuple{platform::field("shouldUseWeb", &ModuleOverride::shouldUseWeb)};
    }
    bool operator==(const ModuleOverride&) const = default;
  };

  SdkFeatures sdkFeatures;
  // Keyed by module name, exactly as sent.
  std::map<std::string, ModuleOverride> moduleOverrides;

  static SDKConfigResponse defaultValue();
  // An object; "sdk_features" and "module_overrides" each fall back to their
  // default when missing, null or unreadable.
  static SDKConfigResponse decode(const platform::Decoder& decoder);
  void encode(platform::Encoder& encoder) const;
  bool operator==(const SDKConfigResponse&) const = default;
};

// Readings of the registered configuration. None of them fails.

// Decoded with snake-case keys; the default for anything unreadable,
// null included.
SDKConfigResponse sdkConfigResponse(const JSON& configuration);
// The member "experimental_features" (even when null), else an empty object.
JSON sdkConfigurationExperimentalFeatureFlagsJSON(const JSON& configuration);
// The top-level member named exactly `moduleName`, else an empty object.
JSON sdkConfigurationModuleFeatureFlagsJSON(const JSON& configuration, std::string_view moduleName);

}  // namespace core
