/*
 * Stores the ids an upload is tied to and writes them under fixed string keys. Two ids must be
 * given, and three may be absent.
 */
#include "analytics-events/identifiers.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

// The UUIDs are copied and roomId is moved out of its by-value parameter, so a caller that passes
// a temporary string pays for no second copy.
Identifiers::Identifiers(platform::UUID sessionId, platform::UUID applicantId,
                         std::optional<platform::UUID> anonymousId,
                         std::optional<platform::UUID> workflowRunId,
                         std::optional<std::string> roomId)
    : sessionId_(sessionId),
      applicantId_(applicantId),
      anonymousId_(anonymousId),
      workflowRunId_(workflowRunId),
      roomId_(std::move(roomId)) {}

void Identifiers::encode(platform::Encoder& encoder) const {
  detail::encodeRecord(encoder, *this, platform::field("sessionId", &Identifiers::sessionId_),
                       platform::field("applicantId", &Identifiers::applicantId_),
                       platform::field("anonymousId", &Identifiers::anonymousId_),
                       platform::field("workflowRunId", &Identifiers::workflowRunId_),
                       platform::field("roomId", &Identifiers::roomId_));
}

}  // namespace eventline
