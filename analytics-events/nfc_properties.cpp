/*
 * Stores two optional facts about a document's chip and writes the present ones as one keyed
 * object.
 */
#include "analytics-events/nfc_properties.h"

#include "analytics-events/record_coding.h"

namespace eventline {

NfcProperties::NfcProperties(std::optional<bool> nfcSupport, std::optional<std::int64_t> canLength)
    : nfcSupport_(nfcSupport), canLength_(canLength) {}

void NfcProperties::encode(platform::Encoder& encoder) const {
  // Presence decides, not truth: with nfcSupport false and canLength absent, nfcSupport is still
  // written and canLength is not.
  detail::encodeRecord(encoder, *this, platform::field("nfcSupport", &NfcProperties::nfcSupport_),
                       platform::field("canLength", &NfcProperties::canLength_));
}

}  // namespace eventline
