/*
 * Turns a bridged event into a typed value by way of JSON bytes, so a single decoder checks every
 * member.
 */
#include "Core/analytics/web_event.h"

#include <exception>

#include "Core/foundation/json_coders.h"
#include "Core/foundation/untyped_bridging.h"
#include "Core/network/json_serialization.h"
#include "platform/coding/coding.h"

namespace core {

std::optional<WebEvent> WebEvent::fromBridge(const UntypedMap& event) {
  // JSON has no date type, so dates must become text before the validity check.
  const UntypedValue prepared(stringifyingDates(normalizingBooleans(event)));
  if (!JSONSerialization::isValidJSONObject(prepared)) return std::nullopt;
  try {
    return jsonCompatibleDecoder().decode<WebEvent>(JSONSerialization::data(prepared));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace core
