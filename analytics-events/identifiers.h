/*
 * Groups five ids into one value with a single output path, encode; the class declares no setters
 * or accessors.
 */
#pragma once
// The session, applicant and run an upload concerns.

#include <optional>
#include <string>

#include "platform/coding/coding_fwd.h"
#include "platform/coding/uuid.h"

namespace eventline {

class Identifiers {
 public:
  // sessionId and applicantId share a type, as do anonymousId and workflowRunId, so swapped
  // arguments still compile.
  Identifiers(platform::UUID sessionId, platform::UUID applicantId,
              std::optional<platform::UUID> anonymousId,
              std::optional<platform::UUID> workflowRunId, std::optional<std::string> roomId);

  void encode(platform::Encoder& encoder) const;

 private:
  platform::UUID sessionId_;
  platform::UUID applicantId_;
  std::optional<platform::UUID> anonymousId_;
  std::optional<platform::UUID> workflowRunId_;
  std::optional<std::string> roomId_;
};

}  // namespace eventline
