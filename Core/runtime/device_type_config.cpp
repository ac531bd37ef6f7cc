/*
 * Sorts a device into the one alternative that the variant holds, a phone with a size or a tablet
 * with a modal flag. The queries read that alternative and nothing else, so a phone never reports
 * itself modal and a tablet has no phone size.
 */
#include "Core/runtime/device_type_config.h"

namespace core {

// The tablet test comes first, and only that branch keeps isModal: a phone asked for with isModal
// true drops the flag. A phone that is neither small nor large counts as medium.
DeviceTypeConfig DeviceTypeConfig::config(bool isModal, const DeviceInfo& info) {
  if (info.isIpad()) return iPad{isModal};
  if (info.isSmallPhone()) return iPhone{SizeType::small};
  if (info.isLargePhone()) return iPhone{SizeType::large};
  return iPhone{SizeType::medium};
}

bool DeviceTypeConfig::isModal() const {
  const auto* pad = std::get_if<iPad>(&value_);
  return pad != nullptr && pad->isModal;
}

bool DeviceTypeConfig::isIphone() const {
  return std::holds_alternative<iPhone>(value_);
}

bool DeviceTypeConfig::isIpad() const {
  return std::holds_alternative<iPad>(value_);
}

std::optional<DeviceTypeConfig::SizeType> DeviceTypeConfig::iPhoneSizeType() const {
  if (const auto* phone = std::get_if<iPhone>(&value_)) return phone->sizeType;
  return std::nullopt;
}

std::string DeviceTypeConfig::description() const {
  if (const auto* phone = std::get_if<iPhone>(&value_)) {
    return std::string("iPhone (") + rawValue(phone->sizeType) + ")";
  }
  return isModal() ? "iPad (Modal)" : "iPad";
}

const char* rawValue(DeviceTypeConfig::SizeType sizeType) {
  switch (sizeType) {
    case DeviceTypeConfig::SizeType::small:
      return "small";
    case DeviceTypeConfig::SizeType::medium:
      return "medium";
    case DeviceTypeConfig::SizeType::large:
      return "large";
  }
  // Reached only by a value outside the enumerators.
  return "medium";
}

}  // namespace core
