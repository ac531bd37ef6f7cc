#pragma once
// Asks the service for the applicant's consents. The location is sent first:
// the service decides which consents apply from where the applicant is.

#include <memory>

#include "Core/foundation/sdk_token.h"
#include "Core/network/pralix_networking.h"
#include "Core/workflow/user_consent_processing.h"

namespace core {

class UserConsentProcessor final : public UserConsentProcessing {
 public:
  UserConsentProcessor(std::shared_ptr<const PralixNetworking> pralixNetworkClient,
                       SDKToken sdkToken);

  bool doesUserRequireConsentPresentation(std::stop_token stopToken) const override;

 private:
  std::shared_ptr<const PralixNetworking> pralixNetworkClient_;
  SDKToken sdkToken_;
};

}  // namespace core
