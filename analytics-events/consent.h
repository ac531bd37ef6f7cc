#pragma once
// One consent of the applicant, as the consent state event lists it.

#include <cstddef>
#include <functional>

#include <string_view>

#include "analytics-events/nested_raw_values.h"
#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {
class Consent;
}

template <>
struct std::hash<eventline::Consent> {
  std::size_t operator()(const eventline::Consent& consent) const noexcept;
};

namespace eventline {

// Every consent event has a ConsentType of its own with these cases. The case
// name is all lower case for "SSNVerification".
#define EVENTLINE_CONSENT_TYPE_CASES(X)                 \
  X(privacyNoticesRead, "PrivacyNoticesRead")           \
  X(ssnverification, "SSNVerification")                 \
  X(phoneNumberVerification, "PhoneNumberVerification") \
  X(requestDiatfConsent, "RequestDiatfConsent")

class Consent {
 public:
  enum class ConsentType { EVENTLINE_CONSENT_TYPE_CASES(PLATFORM_ENUM_CASE) };

  Consent(ConsentType consentType, bool granted, bool _required);

  bool operator==(const Consent&) const = default;

  void encode(platform::Encoder& encoder) const;

 private:
  friend struct std::hash<Consent>;

  ConsentType consentType_;
  bool granted_;
  bool _required_;
};

PLATFORM_RAW_VALUES(Consent::ConsentType, EVENTLINE_CONSENT_TYPE_CASES)

// The last field of a consent screen or button event: a ConsentType of the
// event's own, written as "consentType". `Tag::name` names the event.
template <class Tag>
struct ConsentTypeDetail {
  enum class ConsentType { EVENTLINE_CONSENT_TYPE_CASES(PLATFORM_ENUM_CASE) };
  EVENTLINE_NESTED_RAW_VALUES(Tag, ConsentType, EVENTLINE_CONSENT_TYPE_CASES)

  using Type = ConsentType;
  static constexpr std::string_view key = "consentType";
};

}  // namespace eventline
