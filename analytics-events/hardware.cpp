/*
 * Builds a hardware record from three optional parts and hands it to the shared record encoder as
 * pairs of key and member.
 */
#include "analytics-events/hardware.h"

#include "analytics-events/record_coding.h"

namespace eventline {

Hardware::Hardware(std::optional<std::string> manufacturer, std::optional<std::string> model,
                   std::optional<MobileHardware> mobileHardware)
    : manufacturer_(std::move(manufacturer)),
      model_(std::move(model)),
      mobileHardware_(std::move(mobileHardware)) {}

void Hardware::encode(platform::Encoder& encoder) const {
  // Naming the private members compiles here because encode belongs to the class.
  detail::encodeRecord(encoder, *this, platform::field("manufacturer", &Hardware::manufacturer_),
                       platform::field("model", &Hardware::model_),
                       platform::field("mobileHardware", &Hardware::mobileHardware_));
}

}  // namespace eventline
