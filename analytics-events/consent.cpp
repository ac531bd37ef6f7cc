/*
 * Stores a consent type with two flags, encodes them as a record and packs the same three fields
 * into a hash.
 */
#include "analytics-events/consent.h"

#include "analytics-events/record_coding.h"

namespace eventline {

Consent::Consent(ConsentType consentType, bool granted, bool _required)
    : consentType_(consentType), granted_(granted), _required_(_required) {}

void Consent::encode(platform::Encoder& encoder) const {
  // The key "_required" includes its leading underscore, and readers of the output must expect it.
  detail::encodeRecord(encoder, *this, platform::field("consentType", &Consent::consentType_),
                       platform::field("granted", &Consent::granted_),
                       platform::field("_required", &Consent::_required_));
}

}  // namespace eventline

// The flags take bits 0 and 1 and the type starts at bit 2. A type numbered 3, granted but not
// required, gives 12 + 2 + 0 = 14.
std::size_t std::hash<eventline::Consent>::operator()(
    const eventline::Consent& consent) const noexcept {
  // Three small fields: pack them, so distinct consents never collide.
  return (static_cast<std::size_t>(consent.consentType_) << 2) |
         (static_cast<std::size_t>(consent.granted_) << 1) |
         static_cast<std::size_t>(consent._required_);
}
