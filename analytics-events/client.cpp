/*
 * Wraps a client's UUID in a record of its own, encoded under the single key "clientId".
 */
#include "analytics-events/client.h"

#include "analytics-events/record_coding.h"

namespace eventline {

Client::Client(platform::UUID clientId) : clientId_(clientId) {}

void Client::encode(platform::Encoder& encoder) const {
  detail::encodeRecord(encoder, *this, platform::field("clientId", &Client::clientId_));
}

}  // namespace eventline
