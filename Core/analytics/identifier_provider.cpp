/*
 * Turns the token's textual claims and the current session into typed analytics identifiers. A
 * required claim that does not parse as a UUID makes the call throw, while the optional run
 * identifier is dropped.
 */
#include "Core/analytics/identifier_provider.h"

#include "Core/analytics/event_error.h"

namespace core {

eventline::Identifiers IdentifierProvider::identifiers() const {
  const platform::UUID sessionId = sessionUUIDService->sessionUUID();
  const auto applicantId = platform::UUID::fromString(sdkToken.jwtToken.payload.applicantId);
  if (!applicantId) throw EventError::invalidApplicantID();
  // Stays empty both when the token has no run and when its run identifier does not parse.
  std::optional<platform::UUID> workflowRunId;
  if (const auto& runId = sdkToken.jwtToken.workflowRunId) {
    workflowRunId = platform::UUID::fromString(*runId);
  }
  return eventline::Identifiers(sessionId, *applicantId, std::nullopt, workflowRunId, std::nullopt);
}

eventline::Client IdentifierProvider::client() const {
  const auto clientId = platform::UUID::fromString(sdkToken.jwtToken.payload.clientUUID);
  if (!clientId) throw EventError::invalidClientUUID();
  return eventline::Client(*clientId);
}

}  // namespace core
