/*
 * Writes each payload as one keyed object; the key strings are the uploaded names, so they must
 * stay the same when a member is renamed.
 */
#include "Core/analytics/analytics_payload.h"

#include "platform/coding/encoder.h"

namespace core {

void AnalyticsPayload::encode(platform::Encoder& encoder) const {
  auto object = encoder.container();
  object.encode("context", context);
  object.encode("events", events);
}

void WebAnalyticsPayload::encode(platform::Encoder& encoder) const {
  auto object = encoder.container();
  object.encode("context", context);
  object.encode("events", events);
  object.encode("webContext", webContext);
}

}  // namespace core
