#pragma once
// The documents analytics uploads: the kit's context and the events, and,
// for events of a hosted web module, the context the page sent with them.
// Every member is always written, "events" also when empty.

#include <vector>

#include "Core/foundation/json.h"
#include "analytics-events/sdk_context.h"
#include "platform/coding/coding_fwd.h"

namespace core {

struct AnalyticsPayload {
  eventline::SdkContext context;
  // The one tracked event, or none when it could not be written as JSON.
  std::vector<JSON> events;

  // "context", "events".
  void encode(platform::Encoder& encoder) const;
};

struct WebAnalyticsPayload {
  eventline::SdkContext context;
  std::vector<JSON> events;
  // As the page sent it.
  JSON webContext;

  // "context", "events", "webContext".
  void encode(platform::Encoder& encoder) const;
};

}  // namespace core
