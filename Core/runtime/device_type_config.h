#pragma once
// The device classification offered to modules: a phone of some size, or a
// tablet, possibly shown modally.

#include <optional>
#include <string>
#include <variant>

#include "Core/foundation/device_info.h"

namespace core {

class DeviceTypeConfig {
 public:
  enum class SizeType { small, medium, large };

  struct iPhone {
    SizeType sizeType;
    bool operator==(const iPhone&) const = default;
  };
  struct iPad {
    bool isModal;
    bool operator==(const iPad&) const = default;
  };

  DeviceTypeConfig(iPhone value) : value_(value) {}  // NOLINT: a case converts implicitly
  DeviceTypeConfig(iPad value) : value_(value) {}    // NOLINT: a case converts implicitly

  // The configuration of the device `info` reads (by default the current one).
  static DeviceTypeConfig config(bool isModal, const DeviceInfo& info = DeviceInfo());

  bool isModal() const;
  bool isIphone() const;
  bool isIpad() const;
  std::optional<SizeType> iPhoneSizeType() const;
  // "iPad (Modal)", "iPad", or "iPhone (<size>)".
  std::string description() const;

  bool operator==(const DeviceTypeConfig&) const = default;

 private:
  std::variant<iPhone, iPad> value_;
};

// The case name: "small", "medium" or "large".
const char* rawValue(DeviceTypeConfig::SizeType sizeType);

}  // namespace core
