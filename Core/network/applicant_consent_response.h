#pragma once
// One of the applicant's consents as the service reports it.

#include <string>
#include <tuple>

#include "platform/coding/coding_fields.h"

namespace core {

struct ApplicantConsentResponse {
  std::string name;
  bool granted = false;
  bool required = false;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("name", &ApplicantConsentResponse::name),
                      platform::field("granted", &ApplicantConsentResponse::granted),
                      platform::field("required", &ApplicantConsentResponse::required)};
  }
  bool operator==(const ApplicantConsentResponse&) const = default;
};

}  // namespace core
