#pragma once
// Carries one analytics, log or crash-log payload to the service. The
// payload is the body as it stands: its member names are never converted.

#include "Core/foundation/json.h"
#include "Core/network/pralix_request.h"

namespace core {

class AnalyticsSQSRequest : public PralixRequest {
 public:
  explicit AnalyticsSQSRequest(JSON payload) : payload(std::move(payload)) {}

  JSON payload;

  PralixPath pralixPath() const override { return PralixPath::analyticsSQS(); }
  ApiVersion pralixApiVersion() const override { return ApiVersion::v4; }
  RequestMethod method() const override { return RequestMethod::post; }
  std::optional<RequestBody> body() const override { return RequestBody::encodable(payload); }
};

}  // namespace core
