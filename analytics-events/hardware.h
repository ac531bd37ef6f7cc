/*
 * Holds three optional parts of a hardware description, set at construction and given out through
 * encode.
 */
#pragma once
// The device's hardware.

#include <optional>
#include <string>

#include "analytics-events/mobile_hardware.h"
#include "platform/coding/coding_fwd.h"

namespace eventline {

class Hardware {
 public:
  Hardware(std::optional<std::string> manufacturer, std::optional<std::string> model,
           std::optional<MobileHardware> mobileHardware);

  void encode(platform::Encoder& encoder) const;

 private:
  std::optional<std::string> manufacturer_;
  std::optional<std::string> model_;
  // Held by value, so the full MobileHardware definition has to be included above.
  std::optional<MobileHardware> mobileHardware_;
};

}  // namespace eventline
