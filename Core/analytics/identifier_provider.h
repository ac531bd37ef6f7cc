#pragma once
// The client and the identifiers of the analytics context, from the run's
// token and the analytics session.

#include <memory>

#include "Core/analytics/session_uuid_service.h"
#include "Core/foundation/sdk_token.h"
#include "analytics-events/client.h"
#include "analytics-events/identifiers.h"

namespace core {

struct IdentifierProvider {
  SDKToken sdkToken;
  std::shared_ptr<SessionUUIDServicing> sessionUUIDService;

  // The session (read first, so it may renew even when this fails), the
  // applicant and, for a workflow token, the run. Fails with
  // EventError::invalidApplicantID when the applicant is not a UUID; a run
  // identifier that is not one is left out.
  eventline::Identifiers identifiers() const;
  // Fails with EventError::invalidClientUUID when the client is not a UUID.
  eventline::Client client() const;
};

}  // namespace core
