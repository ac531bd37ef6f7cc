/*
 * Builds the public error, settling its message once at construction, and codes its three fields
 * as one object.
 */
#include "public-api/idv_error.h"

#include <utility>

#include "platform/coding/coding.h"

namespace portica {

// The call is written portica::message because the plain name would find the member function here.
IdvError::IdvError(IdvErrorType type, std::optional<std::string> message, platform::UUID uuid)
    : type_(type),
      message_(message ? std::move(*message) : std::string(portica::message(type))),
      uuid_(uuid) {}

void IdvError::encode(platform::Encoder& encoder) const {
  auto object = encoder.container();
  object.encode("type", type_);
  object.encode("message", message_);
  object.encode("uuid", uuid_);
}

IdvError IdvError::decode(const platform::Decoder& decoder) {
  const auto object = decoder.container();
  auto type = object.decode<IdvErrorType>("type");
  auto message = object.decode<std::string>("message");
  auto uuid = object.decode<platform::UUID>("uuid");
  // The message is passed even when empty, so the type's default never replaces it.
  return IdvError(type, std::move(message), uuid);
}

}  // namespace portica
