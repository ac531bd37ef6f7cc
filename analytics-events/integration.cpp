/*
 * Fills an integration record and passes its three members, with their keys, to the shared record
 * encoder.
 */
#include "analytics-events/integration.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

// Only version owns text worth moving; the enumeration and the flag are copied.
Integration::Integration(std::optional<Name> name, std::optional<std::string> version, bool webview)
    : name_(name), version_(std::move(version)), webview_(webview) {}

void Integration::encode(platform::Encoder& encoder) const {
  detail::encodeRecord(encoder, *this, platform::field("name", &Integration::name_),
                       platform::field("version", &Integration::version_),
                       platform::field("webview", &Integration::webview_));
}

}  // namespace eventline
