#pragma once
// Which kit, which version and which device is talking to the verification
// service: the body of the configuration request and part of every upload.

#include <string>
#include <tuple>

#include "Core/foundation/device_info_providing.h"
#include "platform/coding/coding_fields.h"

namespace core {

struct SystemInfo {
  std::string model;
  std::string os;
  std::string osVersion;

  // Model name, system name and system version, read in that order.
  static SystemInfo build(const DeviceInfoProviding& device);
  // What the configuration request sends whatever the device.
  static const SystemInfo placeholder;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("model", &SystemInfo::model),
                      platform::field("os", &SystemInfo::os),
                      platform::field("osVersion", &SystemInfo::osVersion)};
  }
  bool operator==(const SystemInfo&) const = default;
};

struct SDKConfigRequestDTO {
  struct Metadata {
    SystemInfo system;

    static constexpr auto codingFields() {
      return std::tuple{platform::field("system", &Metadata::system)};
    }
    bool operator==(const Metadata&) const = default;
  };

  // The source is always "pralix-ios-sdk".
  SDKConfigRequestDTO(std::string sdkVersion, Metadata sdkMetadata)
      : sdkVersion(std::move(sdkVersion)), sdkMetadata(std::move(sdkMetadata)) {}

  std::string sdkSource = "pralix-ios-sdk";
  std::string sdkVersion;
  Metadata sdkMetadata;

  // Encoded only: the record is never read back.
  static constexpr auto codingFields() {
    return std::tuple{platform::field("sdkSource", &SDKConfigRequestDTO::sdkSource),
                      platform::field("sdkVersion", &SDKConfigRequestDTO::sdkVersion),
                      platform::field("sdkMetadata", &SDKConfigRequestDTO::sdkMetadata)};
  }
};

}  // namespace core
