#pragma once
// The context every bootstrap payload carries to a hosted page: platform and
// kit version, operating system, integration, permission handling and the
// run's configuration.

#include <optional>
#include <string>
#include <tuple>

#include "platform/coding/coding_fields.h"
#include "platform/coding/raw_value.h"
#include "public-api/bridge_context_configuration.h"

namespace portica {

#define PORTICA_PLATFORM_CASES(X) X(android) X(ios) X(web)
enum class Platform { PORTICA_PLATFORM_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(Platform, PORTICA_PLATFORM_CASES)

// The word a hosted module reference carries under "type".
#define PORTICA_TYPE_ENUM_CASES(X) X(hosted)
enum class TypeEnum { PORTICA_TYPE_ENUM_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(TypeEnum, PORTICA_TYPE_ENUM_CASES)

// The integration kind ("native" or a wrapper's platform name) and version.
struct Integration {
  std::string name;
  std::string version;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("name", &Integration::name),
                      platform::field("version", &Integration::version)};
  }
};

struct OS {
  std::string name;
  std::string version;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("name", &OS::name), platform::field("version", &OS::version)};
  }
};

struct Permission {
  std::optional<bool> alwaysRequestPermissions;

  static constexpr auto codingFields() {
    return std::tuple{
        platform::field("alwaysRequestPermissions", &Permission::alwaysRequestPermissions)};
  }
};

struct BridgeContext {
  BridgeContextConfiguration configuration;
  std::optional<Integration> integration;
  std::optional<OS> os;
  std::optional<Permission> permission;
  Platform platform;
  std::string version;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("configuration", &BridgeContext::configuration),
                      platform::field("integration", &BridgeContext::integration),
                      platform::field("os", &BridgeContext::os),
                      platform::field("permission", &BridgeContext::permission),
                      platform::field("platform", &BridgeContext::platform),
                      platform::field("version", &BridgeContext::version)};
  }
};

}  // namespace portica
