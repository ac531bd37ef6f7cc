// Biometric token retrieval and storage events.

#include <gtest/gtest.h>

#include "analytics-events/biometric_token_events.h"
#include "analytics-events/tests/event_json.h"
#include "analytics-events/tests/event_samples.h"

namespace eventline {
namespace {

using nlohmann::json;
using std::nullopt;
using testing::encodeJSON;

TEST(BiometricTokenEventsTest, BothEventsWriteTheSameShape) {
  // Metadata and event type are absent here, so the expected object has neither key. The
  // enumerator _internal is written as "Internal", without its underscore.
  const BiometricTokenRetrievalEvent retrieval("BiometricTokenRetrieval", nullopt, false, nullopt,
                                               BiometricTokenRetrievalEvent::StorageType::_internal,
                                               BiometricTokenRetrievalEvent::Status::error);
  const BiometricTokenStorageEvent storage("BiometricTokenStorage", nullopt, false, nullopt,
                                           BiometricTokenStorageEvent::StorageType::_internal,
                                           BiometricTokenStorageEvent::Status::error);

  EXPECT_EQ(encodeJSON(retrieval), json::parse(R"({"identifier": "BiometricTokenRetrieval",
      "customerFacing": false, "storageType": "Internal", "status": "Error"})"));
  // The two event types cannot be compared directly, so their JSON is. Once the identifier, the
  // one intended difference, is overwritten, full equality shows that neither event has a key or
  // value the other lacks.
  json fromStorage = encodeJSON(storage);
  EXPECT_EQ(fromStorage.at("identifier"), "BiometricTokenStorage");
  fromStorage["identifier"] = "BiometricTokenRetrieval";
  EXPECT_EQ(fromStorage, encodeJSON(retrieval));
}

// Covers what the shape comparison leaves out: a present header and the other storage type and
// status. The header keys sit beside the event's own keys in one flat object, while the metadata
// stays a nested object.
TEST(BiometricTokenEventsTest, StampedStorageEvent) {
  const BiometricTokenStorageEvent event("BiometricTokenStorage", testing::sampleMetadata(), true,
                                         EventType::essential,
                                         BiometricTokenStorageEvent::StorageType::external,
                                         BiometricTokenStorageEvent::Status::completed);

  EXPECT_EQ(encodeJSON(event), json::parse(R"({
      "identifier": "BiometricTokenStorage",
      "eventMetadata": {"runtimeId": "0B6E4F7A-93C1-4D2E-A5F8-1C2D3E4F5A6B",
                        "generatedAt": "2024-05-01T10:20:30.500000Z"},
      "customerFacing": true, "eventType": "Essential",
      "storageType": "External", "status": "Completed"})"));
}

}  // namespace
}  // namespace eventline
