/*
 * Moves the details of a mobile device into a record and encodes them under six keys. The record
 * can be encoded on its own or as the optional part of Hardware.
 */
#include "analytics-events/mobile_hardware.h"

#include "analytics-events/record_coding.h"

namespace eventline {

// Members are initialised in the order the class declares them, and this list keeps to that order;
// each string is moved from a parameter the constructor already owns.
MobileHardware::MobileHardware(std::string brand, std::string product, std::string gpuModel,
                               std::optional<std::string> deviceFingerprint,
                               std::optional<std::string> processor, bool nfcCapable)
    : brand_(std::move(brand)),
      product_(std::move(product)),
      gpuModel_(std::move(gpuModel)),
      deviceFingerprint_(std::move(deviceFingerprint)),
      processor_(std::move(processor)),
      nfcCapable_(nfcCapable) {}

void MobileHardware::encode(platform::Encoder& encoder) const {
  detail::encodeRecord(encoder, *this, platform::field("brand", &MobileHardware::brand_),
                       platform::field("product", &MobileHardware::product_),
                       platform::field("gpuModel", &MobileHardware::gpuModel_),
                       platform::field("deviceFingerprint", &MobileHardware::deviceFingerprint_),
                       platform::field("processor", &MobileHardware::processor_),
                       platform::field("nfcCapable", &MobileHardware::nfcCapable_));
}

}  // namespace eventline
