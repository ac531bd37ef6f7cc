#pragma once
// Fetches the remote SDK configuration. The body is the same on every
// device: the kit's source and version with placeholder system information.

#include "Core/network/pralix_request.h"

namespace core {

class SDKConfigRequest : public PralixRequest {
 public:
  PralixPath pralixPath() const override { return PralixPath::configurationService(); }
  RequestMethod method() const override { return RequestMethod::post; }
  std::optional<RequestBody> body() const override;
};

}  // namespace core
