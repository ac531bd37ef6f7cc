#pragma once
// Whether the applicant must still be shown the consent screen.

#include <stop_token>

namespace core {

class UserConsentProcessing {
 public:
  virtual ~UserConsentProcessing() = default;

  // True when a required consent is not granted yet. Fails with the
  // service's error; a stop request ends the wait with CancellationError.
  virtual bool doesUserRequireConsentPresentation(std::stop_token stopToken) const = 0;
};

}  // namespace core
