// The event protocol and the coding rules every event shares, shown on an
// event of the kind code outside the kit adds.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "analytics-events/analytics_event_base.h"
#include "analytics-events/record_coding.h"
#include "analytics-events/tests/event_json.h"
#include "platform/coding/coding_error.h"

namespace eventline {
namespace {

using nlohmann::json;
using testing::containsNull;
using testing::encodeJSON;

// A sample event that mixes required and optional fields of several kinds: text, sets, a flag and
// a floating-point score. The header values go to the base class, so only the fields declared
// below are its own to encode.
class NoteEvent final : public AnalyticsEventBase {
 public:
  NoteEvent(std::string identifier, std::optional<EventMetadata> eventMetadata, bool customerFacing,
            std::optional<EventType> eventType, std::string text, std::optional<std::string> note,
            std::set<std::string> tags, std::optional<std::set<std::string>> labels,
            std::optional<bool> flag, std::optional<double> score)
      : AnalyticsEventBase(std::move(identifier), std::move(eventMetadata), customerFacing,
                           eventType),
        text_(std::move(text)),
        note_(std::move(note)),
        tags_(std::move(tags)),
        labels_(std::move(labels)),
        flag_(flag),
        score_(score) {}

  // Copies through the concrete type, so the event's own fields come along even when the caller
  // holds only the interface.
  std::unique_ptr<AnalyticsEvent> clone() const override {
    return std::make_unique<NoteEvent>(*this);
  }

 private:
  // These keys land in the same flat object as the header keys, as the expected JSON in the tests
  // shows.
  void encodeFields(platform::KeyedEncodingContainer& object) const override {
    detail::encodeMembers(
        object, *this, platform::field("text", &NoteEvent::text_),
        platform::field("note", &NoteEvent::note_), platform::field("tags", &NoteEvent::tags_),
        platform::field("labels", &NoteEvent::labels_), platform::field("flag", &NoteEvent::flag_),
        platform::field("score", &NoteEvent::score_));
  }

  std::string text_;
  std::optional<std::string> note_;
  std::set<std::string> tags_;
  // Absence and an empty set are different states: absence drops the key, while an empty set
  // writes [].
  std::optional<std::set<std::string>> labels_;
  std::optional<bool> flag_;
  std::optional<double> score_;
};

// Optionals are absent, the required strings and the set are empty and the flag is false. Nothing
// in it varies between calls, so tests can build it twice and compare the results.
NoteEvent bareEvent() {
  return NoteEvent("", std::nullopt, false, std::nullopt, "", std::nullopt, {}, std::nullopt,
                   std::nullopt, std::nullopt);
}

// Fixed values keep the golden JSON stable. 1714558830.5 seconds after the epoch falls at
// 10:20:30.5 UTC, and the half second shows that fractions survive. The dereference relies on the
// literal parsing as a UUID.
EventMetadata header() {
  return EventMetadata(*platform::UUID::fromString("6f1a2b3c-4d5e-4f60-8a7b-9c0d1e2f3a4b"),
                       std::nullopt, platform::Date::fromTimeIntervalSince1970(1714558830.5));
}

TEST(AnalyticsEventTest, BareEventWritesOnlyRequiredFieldsAndNoNull) {
  const json written = encodeJSON(bareEvent());

  EXPECT_EQ(written, json::parse(R"({"identifier": "", "customerFacing": false,
                                     "text": "", "tags": []})"));
  EXPECT_FALSE(containsNull(written));
}

TEST(AnalyticsEventTest, PresentOptionalsAreWrittenEvenWhenEmptyOrFalse) {
  // The note is empty, the label set is empty and the flag is false, yet all three are present. An
  // encoder that tested for emptiness or truth instead of presence would drop their keys.
  const NoteEvent event("NoteEvent", header(), true, EventType::behavioural, "hello", "",
                        {"b", "a"}, std::set<std::string>{}, false, 0.25);

  const json written = encodeJSON(event);

  // Sorting the tags keeps the comparison independent of the order a set is written in. The UUID
  // given in lower case comes out in upper case, and the half second comes out as six digits.
  EXPECT_EQ(testing::withSortedSets(written, {"/tags"}), json::parse(R"({
      "identifier": "NoteEvent",
      "eventMetadata": {"runtimeId": "6F1A2B3C-4D5E-4F60-8A7B-9C0D1E2F3A4B",
                        "generatedAt": "2024-05-01T10:20:30.500000Z"},
      "customerFacing": true,
      "eventType": "Behavioural",
      "text": "hello", "note": "", "tags": ["a", "b"], "labels": [],
      "flag": false, "score": 0.25})"));
}

TEST(AnalyticsEventTest, EncodesThroughTheInterface) {
  std::unique_ptr<AnalyticsEvent> event = std::make_unique<NoteEvent>(bareEvent());

  // The call sees only the interface type, so the note's own fields reach the output only through
  // virtual dispatch.
  const json written =
      json::parse(analyticsJSONEncoder(platform::TimeZone::fixed(0)).encodeToString(*event));

  EXPECT_EQ(written, encodeJSON(bareEvent()));
}

TEST(AnalyticsEventTest, StampingACloneLeavesTheOriginalAlone) {
  const NoteEvent original("NoteEvent", std::nullopt, false, EventType::essential, "t",
                           std::nullopt, {"x"}, std::nullopt, std::nullopt, std::nullopt);

  std::unique_ptr<AnalyticsEvent> copy = original.clone();
  EXPECT_EQ(encodeJSON(*copy), encodeJSON(original));

  // One header field goes from absent to present and the other from present to absent, so state
  // shared between copy and original would show in either direction.
  copy->setEventMetadata(header());
  copy->setEventType(std::nullopt);

  EXPECT_FALSE(original.eventMetadata().has_value());
  EXPECT_EQ(original.eventType(), EventType::essential);
  ASSERT_TRUE(copy->eventMetadata().has_value());
  EXPECT_EQ(copy->eventMetadata()->runtimeId(), header().runtimeId());
  const json stamped = encodeJSON(*copy);
  EXPECT_TRUE(stamped.contains("eventMetadata"));
  EXPECT_FALSE(stamped.contains("eventType"));
  EXPECT_FALSE(encodeJSON(original).contains("eventMetadata"));
}

TEST(AnalyticsEventTest, HeaderFieldsCanBeReplaced) {
  NoteEvent event = bareEvent();
  event.setIdentifier("Renamed");
  event.setCustomerFacing(true);
  event.setEventType(EventType::essential);

  // The setters run on the concrete event and the getters through the base interface, so both must
  // reach the same stored values.
  const AnalyticsEvent& asEvent = event;
  EXPECT_EQ(asEvent.identifier(), "Renamed");
  EXPECT_TRUE(asEvent.customerFacing());
  const json written = encodeJSON(event);
  EXPECT_EQ(written.at("identifier"), "Renamed");
  EXPECT_EQ(written.at("customerFacing"), true);
  EXPECT_EQ(written.at("eventType"), "Essential");
}

// JSON has no spelling for NaN or the infinities, so encoding must throw rather than write null or
// an invalid token. The score is the only unusual field, which ties the exception to it.
TEST(AnalyticsEventTest, NonFiniteNumbersAreRefused) {
  for (const double bad :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity()}) {
    const NoteEvent event("NoteEvent", std::nullopt, false, EventType::essential, "", std::nullopt,
                          {}, std::nullopt, std::nullopt, bad);
    EXPECT_THROW(analyticsJSONEncoder().encodeToString(event), platform::EncodingError) << bad;
  }
}

}  // namespace
}  // namespace eventline
