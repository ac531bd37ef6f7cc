/*
 * Two requests in a row settle the answer for the applicant named in the token: the location, then
 * the list of consents. If the first throws, the second is not sent and the error goes to the
 * caller.
 */
#include "Core/workflow/user_consent_processor.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Core/network/applicant_consent_response.h"
#include "Core/network/applicant_consents_request.h"
#include "Core/network/applicant_location_request.h"
#include "Core/network/void_response.h"

namespace core {

UserConsentProcessor::UserConsentProcessor(
    std::shared_ptr<const PralixNetworking> pralixNetworkClient, SDKToken sdkToken)
    : pralixNetworkClient_(std::move(pralixNetworkClient)), sdkToken_(std::move(sdkToken)) {}

bool UserConsentProcessor::doesUserRequireConsentPresentation(std::stop_token stopToken) const {
  const std::string& applicantId = sdkToken_.jwtToken.payload.applicantId;
  pralixNetworkClient_->send<VoidResponse>(ApplicantLocationRequest(applicantId), stopToken);
  const auto consents = pralixNetworkClient_->send<std::vector<ApplicantConsentResponse>>(
      ApplicantConsentsRequest(applicantId), stopToken);
  // An empty list gives false, and so does a refused consent that is not required.
  return std::any_of(consents.begin(), consents.end(), [](const ApplicantConsentResponse& consent) {
    return consent.required && !consent.granted;
  });
}

}  // namespace core
