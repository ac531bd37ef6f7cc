#pragma once
// Lets the service record the applicant's location: a PATCH without a body.

#include <string>

#include "Core/network/pralix_request.h"

namespace core {

class ApplicantLocationRequest : public PralixRequest {
 public:
  explicit ApplicantLocationRequest(std::string applicantId)
      : applicantId(std::move(applicantId)) {}

  std::string applicantId;

  PralixPath pralixPath() const override { return PralixPath::applicantLocation(applicantId); }
  ApiVersion pralixApiVersion() const override { return ApiVersion::v3_5; }
  RequestMethod method() const override { return RequestMethod::patch; }
};

}  // namespace core
