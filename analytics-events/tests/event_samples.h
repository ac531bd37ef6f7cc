#pragma once
// A stamped header for the event tests, and how it is written.

#include <nlohmann/json.hpp>

#include "analytics-events/event_metadata.h"
#include "platform/coding/date.h"
#include "platform/coding/uuid.h"

namespace eventline::testing {

// Built from lower-case text: the wire form must still be upper case.
inline EventMetadata sampleMetadata() {
  return EventMetadata(*platform::UUID::fromString("0b6e4f7a-93c1-4d2e-a5f8-1c2d3e4f5a6b"),
                       std::nullopt, platform::Date::fromTimeIntervalSince1970(1714558830.5));
}

inline nlohmann::json sampleMetadataJSON() {
  return nlohmann::json::parse(R"({"runtimeId": "0B6E4F7A-93C1-4D2E-A5F8-1C2D3E4F5A6B",
                                   "generatedAt": "2024-05-01T10:20:30.500000Z"})");
}

}  // namespace eventline::testing
