#pragma once
// Which integration the kit runs in: natively, or inside a wrapper plug-in
// that ships a "PluginMetadata" class.

#include <optional>
#include <string>
#include <tuple>

#include "platform/coding/coding_fields.h"

namespace core {

struct SDKIntegrationMetadata {
  std::string variant;
  std::string integration;
  std::optional<std::string> integrationVersion;

  static constexpr auto codingFields() {
    return std::tuple{
        platform::field("variant", &SDKIntegrationMetadata::variant),
        platform::field("integration", &SDKIntegrationMetadata::integration),
        platform::field("integrationVersion", &SDKIntegrationMetadata::integrationVersion)};
  }
  bool operator==(const SDKIntegrationMetadata&) const = default;
};

class IntegrationMetadataProviding {
 public:
  virtual ~IntegrationMetadataProviding() = default;
  virtual SDKIntegrationMetadata integrationMetadata() const = 0;
};

// Reads the wrapper's metadata anew on every call: variant "core", the
// wrapper's platform or "native", the wrapper's version or the kit's.
class IntegrationMetadataProvider : public IntegrationMetadataProviding {
 public:
  SDKIntegrationMetadata integrationMetadata() const override;
};

}  // namespace core
