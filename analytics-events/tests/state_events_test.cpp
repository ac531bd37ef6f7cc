// Flow and module state events, as the kit sends them and as other senders
// may fill them.

#include <gtest/gtest.h>

#include <string>

#include "analytics-events/flow_state_event.h"
#include "analytics-events/flow_states.h"
#include "analytics-events/module_state_event.h"
#include "analytics-events/tests/event_json.h"
#include "analytics-events/tests/event_samples.h"

namespace eventline {
namespace {

using nlohmann::json;
using std::nullopt;
using testing::encodeJSON;

TEST(FlowStateEventTest, ErrorStateWritesReasonAndError) {
  // stateReason is plain text, so the enum case is turned into its raw value first. That gives
  // NetworkException with a capital N, while runtimeErrorId is passed as text and keeps its
  // lower-case n; the two are separate values and their spellings must not be merged.
  const FlowStateEvent event(
      "FlowStateEvent", testing::sampleMetadata(), false, EventType::essential,
      FlowStateEvent::State::error,
      std::string(platform::rawValue(FlowStates::FlowErrorStates::networkException)),
      ErrorInfo("networkException", "The Internet connection appears to be offline."));

  // No time zone is passed, and the metadata's time comes out in UTC with a Z.
  EXPECT_EQ(encodeJSON(event), json::parse(R"({
      "identifier": "FlowStateEvent",
      "eventMetadata": {"runtimeId": "0B6E4F7A-93C1-4D2E-A5F8-1C2D3E4F5A6B",
                        "generatedAt": "2024-05-01T10:20:30.500000Z"},
      "customerFacing": false,
      "eventType": "Essential",
      "state": "Error",
      "stateReason": "NetworkException",
      "errorInfo": {"runtimeErrorId": "networkException",
                    "message": "The Internet connection appears to be offline."}})"));
}

TEST(FlowStateEventTest, ReasonIsFreeTextAndErrorInfoMayBeEmpty) {
  // A reason that is no case of the FlowStates enums is written unchanged. The absent metadata
  // loses its key, but an ErrorInfo whose two fields are absent is itself present and is written
  // as {}.
  const FlowStateEvent event("FlowStateEvent", nullopt, false, EventType::essential,
                             FlowStateEvent::State::inactive, "not a listed reason",
                             ErrorInfo(nullopt, nullopt));

  EXPECT_EQ(encodeJSON(event), json::parse(R"({
      "identifier": "FlowStateEvent", "customerFacing": false, "eventType": "Essential",
      "state": "Inactive", "stateReason": "not a listed reason", "errorInfo": {}})"));
}

TEST(ModuleStateEventTest, InterruptedModuleWritesItsInfoAndError) {
  // The sixth argument, the state reason, is absent, so no stateReason key appears. ModuleInfo
  // takes faceMotion twice, as the module's name and as its workflowTaskDefinitionId; they are
  // separate fields that happen to hold the same text.
  const ModuleStateEvent event(
      "ModuleStateEvent", testing::sampleMetadata(), false, EventType::essential,
      ModuleStateEvent::State::interrupted, nullopt, ErrorInfo("genericException", "Boom"),
      ModuleInfo(ModuleInfo::Source::pralix, "faceMotion", ModuleInfo::Variant::web,
                 ModuleInfo::Distribution::contentDeliveryNetwork, "2.4.1", "task-17",
                 "faceMotion"));

  EXPECT_EQ(encodeJSON(event), json::parse(R"({
      "identifier": "ModuleStateEvent",
      "eventMetadata": {"runtimeId": "0B6E4F7A-93C1-4D2E-A5F8-1C2D3E4F5A6B",
                        "generatedAt": "2024-05-01T10:20:30.500000Z"},
      "customerFacing": false,
      "eventType": "Essential",
      "state": "Interrupted",
      "errorInfo": {"runtimeErrorId": "genericException", "message": "Boom"},
      "moduleInfo": {"source": "Pralix", "name": "faceMotion", "variant": "Web",
                     "distribution": "ContentDeliveryNetwork", "version": "2.4.1",
                     "workflowTaskId": "task-17", "workflowTaskDefinitionId": "faceMotion"}})"));
}

TEST(ModuleStateEventTest, NativeModuleWithoutVersionStillWritesEmptyVersion) {
  // The version is given, though empty, so its key stays, while the two absent workflow task
  // fields lose theirs.
  const ModuleStateEvent event(
      "ModuleStateEvent", nullopt, false, EventType::essential, ModuleStateEvent::State::completed,
      nullopt, nullopt,
      ModuleInfo(ModuleInfo::Source::pralix, "document", ModuleInfo::Variant::native,
                 ModuleInfo::Distribution::swiftPackageManager, "", nullopt, nullopt));

  // Just the moduleInfo member is compared, so the event's other fields aren't checked here.
  EXPECT_EQ(encodeJSON(event).at("moduleInfo"), json::parse(R"({
      "source": "Pralix", "name": "document", "variant": "Native",
      "distribution": "SwiftPackageManager", "version": ""})"));
}

TEST(FlowStatesTest, WritesOnlyThePresentReasons) {
  // With nothing present the result is an empty object. The comparison needs json::object(), since
  // a default-constructed json is null.
  EXPECT_EQ(encodeJSON(FlowStates(nullopt, nullopt, nullopt, nullopt)), json::object());
  EXPECT_EQ(encodeJSON(FlowStates(FlowStates::FlowErrorStates::appTerminated,
                                  FlowStates::FlowExitStates::consentDenied,
                                  FlowStates::FlowInactiveReasons::appInactive,
                                  FlowStates::FlowResumedReasons::appBackInForeground)),
            json::parse(R"({"flowErrorStates": "AppTerminated", "flowExitStates": "ConsentDenied",
                            "flowInactiveReasons": "AppInactive",
                            "flowResumedReasons": "AppBackInForeground"})"));
  // One reason with absent neighbours on both sides shows that it keeps its own key whatever is
  // missing around it.
  EXPECT_EQ(encodeJSON(FlowStates(nullopt, FlowStates::FlowExitStates::userExit, nullopt, nullopt)),
            json::parse(R"({"flowExitStates": "UserExit"})"));
}

}  // namespace
}  // namespace eventline
