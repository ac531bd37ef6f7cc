// The tracker against the local service: the gate, stamping, what reaches the
// upload and the integrator, web events, and failures that drop an event.

#include "Core/analytics/analytics_tracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "Core/analytics/tests/tracking_test_support.h"

namespace core {
namespace {

using eventline::EventType;
using nlohmann::json;
using testing::AnalyticsHarness;
using testing::IntegratorRecorder;
using testing::offMainThread;
using testing::ProbeEvent;
using testing::RunSetup;

// The identifiers of the events uploaded, in order of arrival.
std::vector<std::string> uploadedIdentifiers(const std::vector<json>& bodies) {
  // Flattens body by body, keeping the order inside each body: bodies with events [A, B], [] and
  // [C] give A, B, C. A body with an empty list adds nothing, while an event without a text
  // identifier makes the JSON library throw and so fails the test.
  std::vector<std::string> identifiers;
  for (const auto& body : bodies) {
    for (const auto& event : body.at("events")) identifiers.push_back(event.at("identifier"));
  }
  return identifiers;
}

bool contains(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Uploads run one at a time, so once a marker tracked afterwards has arrived,
// an upload started before it would have arrived too.
std::vector<std::string> identifiersUpToMarker(const AnalyticsHarness& harness) {
  // The marker goes through a second tracker made with the harness's default arguments, so the
  // switches under test do not hold it back, and the integrator of the test is not told of it.
  offMainThread([&] { harness.tracker()->track(ProbeEvent("Marker", EventType::essential)); });
  // The steady clock keeps the deadline right even if the wall clock is set during the wait.
  const auto deadline = std::chrono::steady_clock::now() + testing::kAnalyticsPatience;
  while (!contains(uploadedIdentifiers(harness.received()), "Marker") &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Read once more, because the loop also ends on the deadline. Without the check for the marker,
  // a test that expects an event to be absent would pass when no upload arrived at all. The
  // expectation records the failure but still returns the list.
  const auto identifiers = uploadedIdentifiers(harness.received());
  EXPECT_TRUE(contains(identifiers, "Marker")) << "the marker did not arrive";
  return identifiers;
}

// --- The gate --------------------------------------------------------------------------

struct GateCase {
  const char* name;
  // Empty for an event that carries no type, which is a case of its own and not a default for
  // either type.
  std::optional<EventType> eventType;
  bool remoteDisablesEssential;
  bool remoteDisablesBehavioural;
  // The integrator's own switch, set through the run setup; the two above arrive as remote
  // features instead.
  bool integratorDisablesAnalytics;
  // The expected outcome, for the upload and the integrator's callback alike: the gate lets both
  // happen or neither.
  bool tracked;
};

class AnalyticsGateTest : public ::testing::TestWithParam<GateCase> {};

TEST_P(AnalyticsGateTest, DecidesByTheEventTypeAndTheSwitches) {
  const auto& row = GetParam();
  AnalyticsHarness harness;
  IntegratorRecorder integrator;
  RunSetup run;
  // The switches take two separate routes into the tracker, the run setup and the feature set, so
  // a row can turn on each of them alone.
  run.disableAnalytics = row.integratorDisablesAnalytics;
  SDKConfigResponse::SdkFeatures features;
  features.disableEssentialAnalytics = row.remoteDisablesEssential;
  features.disableBehaviouralAnalytics = row.remoteDisablesBehavioural;
  const auto tracker = harness.tracker(integrator.callback(), run, features);

  offMainThread([&] { tracker->track(ProbeEvent("Probe", row.eventType)); });

  // Comparing with the expected flag checks both directions. For a refused event, the marker is
  // what makes the absence meaningful, since a late upload would have come before it.
  EXPECT_EQ(contains(identifiersUpToMarker(harness), "Probe"), row.tracked);
  EXPECT_EQ(integrator.events().size(), row.tracked ? 1u : 0u);
}

// Columns: event type, remote disables essential, remote disables
// behavioural, integrator disables analytics, tracked.
constexpr std::optional<EventType> kNoType = std::nullopt;
constexpr auto kEssential = EventType::essential;
constexpr auto kBehavioural = EventType::behavioural;
// Three types times eight switch settings give 24 rows. An untyped event never passes. An
// essential one depends on the remote essential switch alone, so
// Essential_BehaviouralAndIntegratorOff is still tracked. A behavioural one needs both the remote
// behavioural switch and the integrator's switch left unset, so Behavioural_EssentialOff passes
// but Behavioural_IntegratorOff does not.
INSTANTIATE_TEST_SUITE_P(
    Switches, AnalyticsGateTest,
    ::testing::Values(
        GateCase{"NoType_AllOn", kNoType, false, false, false, false},
        GateCase{"NoType_EssentialOff", kNoType, true, false, false, false},
        GateCase{"NoType_BehaviouralOff", kNoType, false, true, false, false},
        GateCase{"NoType_IntegratorOff", kNoType, false, false, true, false},
        GateCase{"NoType_RemoteOff", kNoType, true, true, false, false},
        GateCase{"NoType_EssentialAndIntegratorOff", kNoType, true, false, true, false},
        GateCase{"NoType_BehaviouralAndIntegratorOff", kNoType, false, true, true, false},
        GateCase{"NoType_AllOff", kNoType, true, true, true, false},
        GateCase{"Essential_AllOn", kEssential, false, false, false, true},
        GateCase{"Essential_EssentialOff", kEssential, true, false, false, false},
        GateCase{"Essential_BehaviouralOff", kEssential, false, true, false, true},
        GateCase{"Essential_IntegratorOff", kEssential, false, false, true, true},
        GateCase{"Essential_RemoteOff", kEssential, true, true, false, false},
        GateCase{"Essential_EssentialAndIntegratorOff", kEssential, true, false, true, false},
        GateCase{"Essential_BehaviouralAndIntegratorOff", kEssential, false, true, true, true},
        GateCase{"Essential_AllOff", kEssential, true, true, true, false},
        GateCase{"Behavioural_AllOn", kBehavioural, false, false, false, true},
        GateCase{"Behavioural_EssentialOff", kBehavioural, true, false, false, true},
        GateCase{"Behavioural_BehaviouralOff", kBehavioural, false, true, false, false},
        GateCase{"Behavioural_IntegratorOff", kBehavioural, false, false, true, false},
        GateCase{"Behavioural_RemoteOff", kBehavioural, true, true, false, false},
        GateCase{"Behavioural_EssentialAndIntegratorOff", kBehavioural, true, false, true, false},
        GateCase{"Behavioural_BehaviouralAndIntegratorOff", kBehavioural, false, true, true, false},
        GateCase{"Behavioural_AllOff", kBehavioural, true, true, true, false}),
    kit::testing::RowName());

// --- Kit events ------------------------------------------------------------------------

TEST(AnalyticsTrackerTest, RestampsTheEventAndTellsTheIntegratorInUTCBesideTheDeviceOffset) {
  AnalyticsHarness harness;  // an hour east of UTC
  IntegratorRecorder integrator;
  const auto tracker = harness.tracker(integrator.callback());
  ProbeEvent event("Probe", EventType::essential);
  // The event starts with a stamp of its own, at the epoch and with an identifier far from the
  // first one counted, so a stamp that was kept instead of replaced would show in the upload.
  event.setEventMetadata(eventline::EventMetadata(testing::CountingUUIDs::nth(99, 9), std::nullopt,
                                                  platform::Date::fromTimeIntervalSince1970(0)));

  offMainThread([&] { tracker->track(event); });

  const auto bodies = harness.waitForUploads(1);
  ASSERT_EQ(bodies.size(), 1u);
  // The whole array is compared, so an extra member or a second event fails too. Parsing both
  // sides makes key order and spacing irrelevant.
  EXPECT_EQ(bodies[0].at("events"), json::parse(R"([{
      "identifier": "Probe",
      "eventMetadata": {"runtimeId": "00000000-0000-4000-8000-000000000001",
                        "generatedAt": "2024-03-05T15:07:09.250000+01:00"},
      "customerFacing": true, "eventType": "Essential", "score": 1.5}])"));
  ASSERT_EQ(integrator.events().size(), 1u);
  // The same stamp in another form: 15:07:09.25 at +01:00 is 14:07:09.25 in UTC, and the runtime
  // identifier is equal, so a told event can be matched with its upload.
  const auto told = integrator.events()[0];
  EXPECT_EQ(told.identifier, "Probe");
  EXPECT_EQ(told.eventMetadata.runtimeId, "00000000-0000-4000-8000-000000000001");
  EXPECT_EQ(told.eventMetadata.generatedAt, "2024-03-05T14:07:09.250000Z");
  EXPECT_EQ(event.eventMetadata()->runtimeId(), testing::CountingUUIDs::nth(99, 9))
      << "the caller's event is left as it was";
}

TEST(AnalyticsTrackerTest,
     AnEventThatCannotBeWrittenIsUploadedWithoutItAndStillReachesTheIntegrator) {
  AnalyticsHarness harness;
  IntegratorRecorder integrator;
  const auto tracker = harness.tracker(integrator.callback());

  offMainThread([&] {
    // NaN has no JSON form, so encoding fails for this event alone, after the gate has let it
    // through.
    tracker->track(ProbeEvent("NotANumber", EventType::behavioural, true,
                              std::numeric_limits<double>::quiet_NaN()));
  });

  const auto bodies = harness.waitForUploads(1);
  ASSERT_EQ(bodies.size(), 1u);
  // The request is still sent, with its context and an empty list. A count of uploads is therefore
  // not a count of events.
  EXPECT_EQ(bodies[0].at("events"), json::array());
  EXPECT_TRUE(bodies[0].contains("context"));
  // The callback does not depend on the encoding: the integrator is told of an event that the
  // service never receives.
  ASSERT_EQ(integrator.events().size(), 1u);
  EXPECT_EQ(integrator.events()[0].identifier, "NotANumber");
}

TEST(AnalyticsTrackerTest, AnEventWhoseContextCannotBeBuiltIsDroppedWithoutCallback) {
  AnalyticsHarness harness;
  IntegratorRecorder integrator;
  const SDKToken good = harness.token;
  // This token carries "applicant-1", which does not have the form of a UUID. It is put in place
  // before the tracker is made, so that this tracker works with it.
  harness.token = testing::analyticsToken(harness.service.baseURL(), std::nullopt,
                                          testing::kClientId, "applicant-1");
  const auto tracker = harness.tracker(integrator.callback());
  // Put back before the marker is sent. The marker's tracker is made from the harness as well, and
  // with the bad token its event would be dropped too, so the wait would run to its deadline.
  harness.token = good;

  offMainThread([&] { tracker->track(ProbeEvent("Probe", EventType::essential)); });

  EXPECT_FALSE(contains(identifiersUpToMarker(harness), "Probe"));
  // Unlike an event that cannot be encoded, one without a context is not told to the integrator
  // either.
  EXPECT_TRUE(integrator.events().empty());
}

TEST(AnalyticsTrackerTest, AnIntegratorCallbackThatThrowsIsDropped) {
  AnalyticsHarness harness;
  // A plain counter is enough, as it is read only after offMainThread has returned, and off the
  // main thread the callback runs within the track call.
  int calls = 0;
  const auto tracker = harness.tracker([&](const portica::IdvEvent&) {
    ++calls;
    throw std::runtime_error("integrator bug");
  });

  offMainThread([&] {
    // Both calls share one block, so an exception that escaped the first would keep the second
    // from running.
    tracker->track(ProbeEvent("First", EventType::essential));
    tracker->track(ProbeEvent("Second", EventType::essential));
  });

  // Two calls show that the integrator is still told after it has thrown once, and the uploads
  // below show that neither event was lost by it.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(uploadedIdentifiers(harness.waitForUploads(2)),
            (std::vector<std::string>{"First", "Second"}));
}

TEST(AnalyticsTrackerTest, CallsFromTheMainThreadNeverCallTheIntegratorOnIt) {
  AnalyticsHarness harness(3);
  IntegratorRecorder integrator;
  const auto tracker = harness.tracker(integrator.callback());
  // A precondition of the test: on another thread the two calls below would prove nothing about
  // the main one.
  ASSERT_TRUE(platform::MainQueue::isMainThread());

  tracker->track(ProbeEvent("Kit", EventType::essential));
  // The web overload is called here too, because both kinds of event have to move the callback off
  // the main thread.
  tracker->track(UntypedMap{{"identifier", "Web"},
                            {"customerFacing", NumberObject::boolean(true)},
                            {"eventType", "Essential"}},
                 UntypedMap{});

  // Here the callbacks run on another thread after track has returned, so they have to be waited
  // for, unlike in the tests that go through offMainThread.
  ASSERT_TRUE(integrator.waitFor(2));
  EXPECT_FALSE(integrator.calledOnMain());
  // Uploads are unordered: either may arrive first.
  auto identifiers = uploadedIdentifiers(harness.waitForUploads(2));
  std::sort(identifiers.begin(), identifiers.end());
  EXPECT_EQ(identifiers, (std::vector<std::string>{"Kit", "Web"}));
}

TEST(AnalyticsTrackerTest, AFailingServiceCostsTheRetriesAndNothingElse) {
  AnalyticsHarness harness;
  // The one scripted answer is expected to meet every attempt, so no retry can succeed.
  harness.service.script("POST", testing::kAnalyticsPath, {{503, "busy"}});
  const auto tracker = harness.tracker();

  offMainThread([&] { tracker->track(ProbeEvent("Probe", EventType::essential)); });

  // The client's own retries, then the event is lost; nothing is kept.
  EXPECT_EQ(harness.waitForUploads(4).size(), 4u);
  // Resetting the queue first makes the counts below final: an upload still running could
  // otherwise add a request or a wait after they were read.
  harness.uploads.reset();
  // Four attempts have three gaps between them, hence three waits.
  EXPECT_EQ(harness.sleeper.waits().size(), 3u);
  EXPECT_EQ(harness.received().size(), 4u);
}

TEST(AnalyticsTrackerTest, AnUploadTheServiceNeverAnswersIsCancelledWithItsQueue) {
  AnalyticsHarness harness;
  // The answer is held back for an hour, far longer than the test runs, so the upload is still in
  // flight when the queue goes away.
  harness.service.script("POST", testing::kAnalyticsPath, {{200, "{}", std::chrono::hours(1)}});
  const auto tracker = harness.tracker();

  offMainThread([&] { tracker->track(ProbeEvent("Probe", EventType::essential)); });
  // The request has to reach the service before the queue is reset. Otherwise the test could
  // cancel an upload that had not started and would say nothing about one in flight.
  ASSERT_EQ(harness.waitForUploads(1).size(), 1u);

  // Returns only once the upload in flight has given up.
  harness.uploads.reset();
  EXPECT_TRUE(harness.sleeper.waits().empty()) << "a cancelled upload is not retried";
}

// --- Web events ------------------------------------------------------------------------

TEST(AnalyticsTrackerTest, AWebEventIsUploadedAsSentUnstampedWithThePagesContext) {
  AnalyticsHarness harness;
  IntegratorRecorder integrator;
  const auto tracker = harness.tracker(integrator.callback());
  // The event has no eventMetadata, and its values cover text, a boolean, an array and an integer.
  // Each has to keep its JSON type on the way to the upload.
  const UntypedMap event{{"identifier", "WebScreen"},
                         {"customerFacing", NumberObject::boolean(true)},
                         {"eventType", "Behavioural"},
                         {"screenName", "intro"},
                         {"capabilities", UntypedArray{"camera", "microphone"}},
                         {"attempt", NumberObject::integer(2)}};
  const UntypedMap context{{"sdk", "web"},
                           {"page", UntypedMap{{"visible", NumberObject::boolean(false)}}}};

  offMainThread([&] { tracker->track(event, context); });

  const auto bodies = harness.waitForUploads(1);
  ASSERT_EQ(bodies.size(), 1u);
  // JSON comparison tells true from 1, so a boolean that was written as a number would fail here.
  EXPECT_EQ(bodies[0].at("events"), json::parse(R"([{
      "identifier": "WebScreen", "customerFacing": true, "eventType": "Behavioural",
      "screenName": "intro", "capabilities": ["camera", "microphone"], "attempt": 2}])"));
  // The page's context travels in a member of its own beside the SDK's context and is not merged
  // into it.
  EXPECT_EQ(bodies[0].at("webContext"),
            json::parse(R"({"sdk": "web", "page": {"visible": false}})"));
  EXPECT_TRUE(bodies[0].contains("context"));
  EXPECT_EQ(harness.uuids->made(), 0) << "web events are not stamped";
  ASSERT_EQ(integrator.events().size(), 1u);
  EXPECT_EQ(integrator.events()[0].identifier, "WebScreen");
  // With no stamp from the page, the integrator gets empty strings, not a stamp made up for it.
  EXPECT_EQ(integrator.events()[0].eventMetadata.runtimeId, "");
  EXPECT_EQ(integrator.events()[0].eventMetadata.generatedAt, "");
}

TEST(AnalyticsTrackerTest, AWebEventKeepsThePagesStampAndTheIntegratorGetsItInUTC) {
  AnalyticsHarness harness;
  IntegratorRecorder integrator;
  const auto tracker = harness.tracker(integrator.callback());
  // A lower-case identifier and a date with spaces, so that both differ from the form the
  // integrator is given.
  const UntypedMap textStamp{{"runtimeId", "0f0f0f0f-1e1e-4d2d-8c3c-4b4b4b4b4b4b"},
                             {"generatedAt", "2024-03-05 14:07:09 +0000"}};
  // A date object, as the bridge may deliver one.
  const UntypedMap dateStamp{
      {"runtimeId", "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE"},
      {"generatedAt", platform::Date::fromTimeIntervalSince1970(testing::kMarch5th)}};
  const auto webEvent = [](const char* identifier, const UntypedMap& stamp) {
    return UntypedMap{{"identifier", identifier},
                      {"customerFacing", NumberObject::boolean(true)},
                      {"eventType", "Essential"},
                      {"eventMetadata", stamp}};
  };

  offMainThread([&] {
    // Both events are tracked in turn from one block, so index 0 below is the text stamp and index
    // 1 the date stamp.
    tracker->track(webEvent("Text", textStamp), UntypedMap{});
    tracker->track(webEvent("Date", dateStamp), UntypedMap{});
  });

  ASSERT_EQ(integrator.events().size(), 2u);
  // The integrator's copy is parsed and written anew: the identifier comes out in upper case and
  // the date in UTC with six decimals.
  EXPECT_EQ(integrator.events()[0].eventMetadata.runtimeId, "0F0F0F0F-1E1E-4D2D-8C3C-4B4B4B4B4B4B");
  EXPECT_EQ(integrator.events()[0].eventMetadata.generatedAt, "2024-03-05T14:07:09.000000Z");
  EXPECT_EQ(integrator.events()[1].eventMetadata.generatedAt, "2024-03-05T14:07:09.000000Z")
      << "a date object is read through its description, whole seconds";
  const auto bodies = harness.waitForUploads(2);
  ASSERT_EQ(bodies.size(), 2u);
  // The upload keeps the page's text exactly, lower case and spaces included; only the
  // integrator's copy is changed.
  EXPECT_EQ(bodies[0].at("events").at(0).at("eventMetadata"),
            json::parse(R"({"runtimeId": "0f0f0f0f-1e1e-4d2d-8c3c-4b4b4b4b4b4b",
                            "generatedAt": "2024-03-05 14:07:09 +0000"})"));
  // A date object has no JSON form of its own, so it is written like a kit event's date, at the
  // device offset. The quarter second survives here, though the integrator's copy of the same date
  // ends in .000000.
  EXPECT_EQ(bodies[1].at("events").at(0).at("eventMetadata").at("generatedAt"),
            "2024-03-05T15:07:09.250000+01:00");
  EXPECT_EQ(harness.uuids->made(), 0);
}

struct MalformedWebEventCase {
  const char* name;
  UntypedMap event;
};

class MalformedWebEventTest : public ::testing::TestWithParam<MalformedWebEventCase> {};

TEST_P(MalformedWebEventTest, IsDroppedWithoutUploadOrCallback) {
  AnalyticsHarness harness;
  IntegratorRecorder integrator;
  RunSetup run;
  // With the integrator's switch on, the gate refuses the behavioural row but still lets essential
  // events pass. The other rows therefore have to fail because of their changed member and not
  // because of the switch.
  run.disableAnalytics = true;
  const auto tracker = harness.tracker(integrator.callback(), run);

  offMainThread([&] { tracker->track(GetParam().event, UntypedMap{{"page", "intro"}}); });

  // Rows with a missing or numeric identifier cannot show up as "Page". If one were uploaded,
  // reading its identifier would throw, which fails the test as well.
  EXPECT_FALSE(contains(identifiersUpToMarker(harness), "Page"));
  EXPECT_TRUE(integrator.events().empty());
}

// A web event that passes, with one member changed.
UntypedMap webEventWith(const std::string& key, std::optional<UntypedValue> value) {
  UntypedMap event{{"identifier", "Page"},
                   {"customerFacing", NumberObject::boolean(true)},
                   {"eventType", "Essential"},
                   {"eventMetadata", UntypedMap{{"runtimeId", testing::kApplicantId},
                                                {"generatedAt", "2024-03-05T14:07:09Z"}}}};
  // A value replaces the member or adds a new one, as "screen" and "score" do; no value removes
  // the member.
  if (value) {
    event[key] = *value;
  } else {
    event.erase(key);
  }
  return event;
}

UntypedMap metadataWith(const std::string& key, std::optional<UntypedValue> value) {
  // Starts from the same valid stamp as webEventWith. The result is passed to that function as the
  // new eventMetadata, so a row can change one member inside the nested object.
  UntypedMap metadata{{"runtimeId", testing::kApplicantId},
                      {"generatedAt", "2024-03-05T14:07:09Z"}};
  if (value) {
    metadata[key] = *value;
  } else {
    metadata.erase(key);
  }
  return metadata;
}

INSTANTIATE_TEST_SUITE_P(
    Events, MalformedWebEventTest,
    ::testing::Values(
        MalformedWebEventCase{"MissingIdentifier", webEventWith("identifier", std::nullopt)},
        MalformedWebEventCase{"IdentifierNotText",
                              webEventWith("identifier", NumberObject::integer(7))},
        MalformedWebEventCase{"MissingCustomerFacing",
                              webEventWith("customerFacing", std::nullopt)},
        MalformedWebEventCase{"CustomerFacingAsTheNumberOne",
                              webEventWith("customerFacing", NumberObject::integer(1))},
        MalformedWebEventCase{"MissingEventType", webEventWith("eventType", std::nullopt)},
        MalformedWebEventCase{"EventTypeInLowerCase", webEventWith("eventType", "essential")},
        MalformedWebEventCase{"BehaviouralRefusedByTheIntegrator",
                              webEventWith("eventType", "Behavioural")},
        MalformedWebEventCase{"MetadataNotAnObject", webEventWith("eventMetadata", "stamp")},
        MalformedWebEventCase{
            "RuntimeIdNotAUUID",
            webEventWith("eventMetadata", metadataWith("runtimeId", "runtime-1"))},
        MalformedWebEventCase{
            "GeneratedAtInNoAcceptedForm",
            webEventWith("eventMetadata", metadataWith("generatedAt", "5 March 2024"))},
        MalformedWebEventCase{
            "MetadataWithoutGeneratedAt",
            webEventWith("eventMetadata", metadataWith("generatedAt", std::nullopt))},
        MalformedWebEventCase{"ValueThatIsNoJSON",
                              webEventWith("screen", OpaqueObject{"<UIView>"})},
        MalformedWebEventCase{"NumberThatIsNoJSON",
                              webEventWith("score", std::numeric_limits<double>::infinity())}),
    kit::testing::RowName());

TEST(AnalyticsTrackerTest, TheWebEventTheMalformedOnesChangeIsTracked) {
  AnalyticsHarness harness;
  IntegratorRecorder integrator;
  const auto tracker = harness.tracker(integrator.callback());

  // The control for the rows above: the same base event with a harmless extra member passes, so
  // their rejection comes from what they change.
  offMainThread([&] { tracker->track(webEventWith("screen", "intro"), UntypedMap{}); });

  EXPECT_TRUE(contains(identifiersUpToMarker(harness), "Page"));
  ASSERT_EQ(integrator.events().size(), 1u);
  EXPECT_EQ(integrator.events()[0].eventMetadata.generatedAt, "2024-03-05T14:07:09.000000Z");
}

// --- What leaves the device ------------------------------------------------------------

TEST(AnalyticsTrackerTest, NoUploadBodyHoldsTheRawToken) {
  AnalyticsHarness harness;
  harness.token = testing::analyticsToken(harness.service.baseURL(), testing::kWorkflowRunId);
  const auto tracker = harness.tracker([](const portica::IdvEvent&) {});

  offMainThread([&] {
    tracker->track(ProbeEvent("Kit", EventType::essential));
    tracker->track(UntypedMap{{"identifier", "Web"},
                              {"customerFacing", NumberObject::boolean(true)},
                              {"eventType", "Behavioural"}},
                   UntypedMap{{"sdk", "web"}});
  });

  // The returned bodies are not used. The wait makes sure that both requests are in before they
  // are read again below, this time with their headers.
  harness.waitForUploads(2);
  const std::string& raw = harness.token.rawToken;
  // The part after the last dot, so "a.b.c" gives "c". Searching for it separately catches a body
  // that holds only the end of the token.
  const std::string signature = raw.substr(raw.rfind('.') + 1);
  const auto requests = harness.service.requests(testing::kAnalyticsPath);
  // Asserted because the loop would pass without checking anything if there were no requests.
  ASSERT_EQ(requests.size(), 2u);
  for (const auto& request : requests) {
    // The header also shows that this very token was in use, so the searches below look for the
    // right text.
    EXPECT_EQ(request.header("Authorization"), "Bearer " + raw) << "the token is only a header";
    EXPECT_EQ(request.body.find(raw), std::string::npos);
    EXPECT_EQ(request.body.find(signature), std::string::npos);
  }
}

}  // namespace
}  // namespace core
