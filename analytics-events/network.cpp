/*
 * Wraps one optional connection type in a record and encodes it under a single key through the
 * shared record encoder.
 */
#include "analytics-events/network.h"

#include "analytics-events/record_coding.h"

namespace eventline {

Network::Network(std::optional<ConnectionType> connectionType) : connectionType_(connectionType) {}

void Network::encode(platform::Encoder& encoder) const {
  detail::encodeRecord(encoder, *this,
                       platform::field("connectionType", &Network::connectionType_));
}

}  // namespace eventline
