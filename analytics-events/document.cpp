/*
 * Pairs two optional records, moves them in at construction and encodes them side by side.
 */
#include "analytics-events/document.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

Document::Document(std::optional<NfcProperties> nfcProperties,
                   std::optional<DocumentProperties> properties)
    : nfcProperties_(std::move(nfcProperties)), properties_(std::move(properties)) {}

void Document::encode(platform::Encoder& encoder) const {
  // Either part may be empty, even both; no combination is rejected before encoding.
  detail::encodeRecord(encoder, *this, platform::field("nfcProperties", &Document::nfcProperties_),
                       platform::field("properties", &Document::properties_));
}

}  // namespace eventline
