#pragma once
// Turns one log record of level error or fatal into one reported error.

#include <memory>

#include "Core/analytics/error_payload.h"
#include "Core/analytics/printable_log.h"
#include "Core/foundation/uuid_provider.h"

namespace core {

class ErrorPayloadMapping {
 public:
  virtual ~ErrorPayloadMapping() = default;
  virtual ErrorPayload map(const PrintableLog& log) const = 0;
};

// The report: a new identifier; "handled" false only for fatal records; the
// record's error named and described (or "LoggedMessage" and the message);
// one frame for the place of the call, attributed to the label's module.
class ErrorPayloadMapper : public ErrorPayloadMapping {
 public:
  explicit ErrorPayloadMapper(
      std::shared_ptr<const UUIDProviding> uuidProvider = std::make_shared<UUIDProvider>());

  ErrorPayload map(const PrintableLog& log) const override;

 private:
  std::shared_ptr<const UUIDProviding> uuidProvider_;
};

}  // namespace core
