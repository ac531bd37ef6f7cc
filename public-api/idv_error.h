#pragma once
// The kit's public error: every failure that leaves the kit reaches the
// integrator as one of these.

#include <optional>
#include <string>

#include "platform/coding/coding_fwd.h"
#include "platform/coding/uuid.h"
#include "public-api/idv_error_type.h"
#include "public-api/kit_error.h"

namespace portica {

class IdvError : public KitError {
 public:
  // Without a message the error carries its type's message; an empty
  // message is kept as given.
  IdvError(IdvErrorType type, std::optional<std::string> message, platform::UUID uuid);

  IdvErrorType type() const { return type_; }
  const std::string& message() const { return message_; }
  const platform::UUID& uuid() const { return uuid_; }

  const char* what() const noexcept override { return message_.c_str(); }
  std::string_view typeName() const override { return "Portica.IdvError"; }

  // {"type": {"<case>": {}}, "message": "...", "uuid": "<upper-case UUID>"}
  void encode(platform::Encoder& encoder) const;
  static IdvError decode(const platform::Decoder& decoder);

 private:
  IdvErrorType type_;
  std::string message_;
  platform::UUID uuid_;
};

}  // namespace portica
