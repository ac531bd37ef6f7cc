#pragma once
// Reads the applicant's consents; answered with a list of
// ApplicantConsentResponse.

#include <string>

#include "Core/network/pralix_request.h"

namespace core {

class ApplicantConsentsRequest : public PralixRequest {
 public:
  explicit ApplicantConsentsRequest(std::string applicantId)
      : applicantId(std::move(applicantId)) {}

  std::string applicantId;

  PralixPath pralixPath() const override { return PralixPath::applicantConsents(applicantId); }
  ApiVersion pralixApiVersion() const override { return ApiVersion::v3_5; }
};

}  // namespace core
