/*
 * Reads and writes the payload claims by hand rather than through a field list, so that a missing
 * sandbox flag can fall back to false.
 */
#include "Core/foundation/jwt_token.h"

#include "platform/coding/decoder.h"
#include "platform/coding/encoder.h"

namespace core {

JWTToken::Payload JWTToken::Payload::decode(const platform::Decoder& decoder) {
  const auto container = decoder.container();
  Payload payload;
  payload.clientUUID = container.decode<std::string>("client_uuid");
  payload.applicantId = container.decode<std::string>("app");
  payload.isSandbox = container.decodeIfPresent<bool>("is_sandbox").value_or(false);
  payload.customerUserHash = container.decodeIfPresent<std::string>("customer_user_hash");
  return payload;
}

void JWTToken::Payload::encode(platform::Encoder& encoder) const {
  auto container = encoder.container();
  // Written even when false, so a payload decoded without the claim gains it when encoded again.
  container.encode("is_sandbox", isSandbox);
  container.encode("client_uuid", clientUUID);
  container.encode("app", applicantId);
  container.encodeIfPresent("customer_user_hash", customerUserHash);
}

}  // namespace core
