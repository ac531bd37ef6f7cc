#pragma once
// Posts one body of error reports to "sdk/errors" (API version 4). Its
// member names are written as they stand; the client's encoder writes the
// dates.

#include "Core/analytics/errors_payload.h"
#include "Core/network/pralix_request.h"

namespace core {

class SdkErrorsRequest : public PralixRequest {
 public:
  explicit SdkErrorsRequest(ErrorsPayload payload) : payload(std::move(payload)) {}

  ErrorsPayload payload;

  PralixPath pralixPath() const override { return PralixPath::sdkErrors(); }
  ApiVersion pralixApiVersion() const override { return ApiVersion::v4; }
  RequestMethod method() const override { return RequestMethod::post; }
  std::optional<RequestBody> body() const override { return RequestBody::encodable(payload); }
};

}  // namespace core
