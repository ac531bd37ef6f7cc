// Permission status, intro and recovery screens and their buttons.

#include <gtest/gtest.h>

#include <unordered_set>

#include "analytics-events/permission.h"
#include "analytics-events/permissions_button_events.h"
#include "analytics-events/permissions_screen_events.h"
#include "analytics-events/permissions_state_event.h"
#include "analytics-events/tests/event_json.h"
#include "analytics-events/tests/event_samples.h"

namespace eventline {
namespace {

using nlohmann::json;
using std::nullopt;
using testing::encodeJSON;
using Type = Permission::PermissionType;
using Status = Permission::PermissionStatus;

// A combined camera-and-microphone request, both granted: two entries.
std::unordered_set<Permission> cameraAndMicrophone() {
  // The result is unordered, so the two entries may be encoded either way round. Tests that encode
  // this set have to sort before they compare. Both entries leave out the reason and the message,
  // which belong to a denial.
  return {Permission(Type::camera, Status::granted, nullopt, nullopt),
          Permission(Type::microphone, Status::granted, nullopt, nullopt)};
}

// Kept apart from the rest of the expected JSON because the status event and the intro button
// carry the same two permissions.
const char* const kCameraAndMicrophoneJSON = R"([
    {"permissionType": "Camera", "permissionStatus": "Granted"},
    {"permissionType": "Microphone", "permissionStatus": "Granted"}])";

TEST(PermissionEventsTest, StatusEventAsTheKitSendsIt) {
  // The final nullopt is an optional field of the event and must leave no key in the result.
  const PermissionsStateEvent event("PermissionsStatus", testing::sampleMetadata(), false,
                                    EventType::essential, cameraAndMicrophone(), nullopt);

  // Not const, since the permissions are added in the next step.
  json expected = json::parse(R"({
      "identifier": "PermissionsStatus",
      "eventMetadata": {"runtimeId": "0B6E4F7A-93C1-4D2E-A5F8-1C2D3E4F5A6B",
                        "generatedAt": "2024-05-01T10:20:30.500000Z"},
      "customerFacing": false,
      "eventType": "Essential"})");
  // The text is parsed first so that an array is stored. Assigned directly, it would become one
  // long JSON string and never equal the encoded list.
  expected["permissions"] = json::parse(kCameraAndMicrophoneJSON);
  // Both sides go through the same sort, so the result depends neither on the hash order of the
  // set nor on the order in which the literal lists its entries.
  EXPECT_EQ(testing::withSortedSets(encodeJSON(event), {"/permissions"}),
            testing::withSortedSets(expected, {"/permissions"}));
}

// Screen and button belong to the same step but differ in fields: the button adds its own name and
// may name a view, which is nullopt here.
TEST(PermissionEventsTest, IntroScreenAndButtonAsTheKitSendsThem) {
  // The braces build a set with a single permission. One entry has only one order, so this event
  // can be compared without sorting.
  const PermissionsIntroScreenEvent screen(
      "PermissionsIntroScreen", nullopt, true, EventType::behavioural, AnalyticsScreenName::intro,
      AnalyticsModule::permissions, {Permission(Type::nfc, Status::unset, nullopt, nullopt)});
  const PermissionsIntroButtonEvent button(
      "PermissionsRequestButton", nullopt, false, EventType::behavioural,
      AnalyticsButtonName::permissionsRequest, AnalyticsModule::permissions,
      AnalyticsScreenName::intro, nullopt, cameraAndMicrophone());

  // A permission that has not been asked for yet is written as "Unset", not left out, and its type
  // is "NFC" in full capitals.
  EXPECT_EQ(encodeJSON(screen), json::parse(R"({"identifier": "PermissionsIntroScreen",
      "customerFacing": true, "eventType": "Behavioural", "screenName": "Intro",
      "module": "Permissions",
      "permissions": [{"permissionType": "NFC", "permissionStatus": "Unset"}]})"));
  // There is no "viewName" in the expected object, because the button was given none.
  json expected = json::parse(R"({"identifier": "PermissionsRequestButton",
      "customerFacing": false, "eventType": "Behavioural", "buttonName": "PermissionsRequest",
      "module": "Permissions", "screenName": "Intro"})");
  expected["permissions"] = json::parse(kCameraAndMicrophoneJSON);
  // The button carries the two-entry set, so unlike the screen above it needs the sort on both
  // sides.
  EXPECT_EQ(testing::withSortedSets(encodeJSON(button), {"/permissions"}),
            testing::withSortedSets(expected, {"/permissions"}));
}

TEST(PermissionEventsTest, RecoveryEventsWriteDeniedDetails) {
  // One denied permission with all four fields filled, shared by the screen and the button. Being
  // alone in the set, it needs no sorting in either comparison.
  const std::unordered_set<Permission> denied{Permission(
      Type::location, Status::denied, Permission::DeniedReason::notAllowed, "Blocked by policy")};
  const PermissionsRecoveryScreenEvent screen("Recovery", nullopt, false, EventType::behavioural,
                                              AnalyticsScreenName::recovery,
                                              AnalyticsModule::permissions, denied);
  // This button does name a view, so together with the intro button the field is covered both
  // present and absent.
  const PermissionsRecoveryButtonEvent button(
      "RecoveryButton", nullopt, false, EventType::behavioural, AnalyticsButtonName::pageRefresh,
      AnalyticsModule::permissions, AnalyticsScreenName::recovery, AnalyticsViewName::fallback,
      denied);

  // Already a JSON array, so it can be placed unchanged in both expected objects below.
  const json permissions = json::parse(R"([{"permissionType": "Location",
      "permissionStatus": "Denied", "deniedReason": "NotAllowed",
      "deniedMessage": "Blocked by policy"}])");
  // A braced list whose items are all pairs starting with a string is read by the json library as
  // an object, not as an array of arrays. That allows the shared array to be put in as a value.
  EXPECT_EQ(encodeJSON(screen), json({{"identifier", "Recovery"},
                                      {"customerFacing", false},
                                      {"eventType", "Behavioural"},
                                      {"screenName", "Recovery"},
                                      {"module", "Permissions"},
                                      {"permissions", permissions}}));
  EXPECT_EQ(encodeJSON(button), json({{"identifier", "RecoveryButton"},
                                      {"customerFacing", false},
                                      {"eventType", "Behavioural"},
                                      {"buttonName", "PageRefresh"},
                                      {"module", "Permissions"},
                                      {"screenName", "Recovery"},
                                      {"viewName", "Fallback"},
                                      {"permissions", permissions}}));
}

// An empty message still counts as given. The reason beside it is nullopt and its key must be
// missing, so one object shows both rules.
TEST(PermissionTest, EmptyDeniedMessageIsWritten) {
  EXPECT_EQ(encodeJSON(Permission(Type::storage, Status::denied, nullopt, "")),
            json::parse(R"({"permissionType": "Storage", "permissionStatus": "Denied",
                            "deniedMessage": ""})"));
}

// Checks that equality and hashing agree on what makes two permissions the same, since the sets in
// the events rely on both.
TEST(PermissionTest, SetHoldsEachDistinctPermissionOnce) {
  using Reason = Permission::DeniedReason;
  struct Case {
    const char* name;
    Permission first;
    Permission second;
    // How many entries a set of both permissions must hold: 1 when they are equal, otherwise 2.
    std::size_t entries;
  };
  // Apart from the equal pair, each row changes a single field, so a comparison that ignored that
  // field would be caught by its own row. An absent message and an empty one count as different,
  // in line with the encoding, which leaves out the first and writes the second.
  const Case cases[] = {
      {"equal", Permission(Type::camera, Status::denied, Reason::noDevice, "none"),
       Permission(Type::camera, Status::denied, Reason::noDevice, "none"), 1},
      {"absent and empty message", Permission(Type::camera, Status::denied, nullopt, nullopt),
       Permission(Type::camera, Status::denied, nullopt, ""), 2},
      {"differ in message", Permission(Type::camera, Status::denied, nullopt, "a"),
       Permission(Type::camera, Status::denied, nullopt, "b"), 2},
      {"absent and present reason", Permission(Type::camera, Status::denied, nullopt, nullopt),
       Permission(Type::camera, Status::denied, Reason::enumerateDeviceTimeout, nullopt), 2},
      {"differ in status", Permission(Type::microphone, Status::unset, nullopt, nullopt),
       Permission(Type::microphone, Status::granted, nullopt, nullopt), 2},
      {"differ in type only", Permission(Type::camera, Status::granted, nullopt, nullopt),
       Permission(Type::microphone, Status::granted, nullopt, nullopt), 2},
  };
  for (const auto& c : cases) {
    // The set drops the second permission only if it has the same hash as the first and also
    // compares equal.
    const std::unordered_set<Permission> set{c.first, c.second};
    // For the equal row, a hash that differed between equal permissions could let both in and give
    // 2 instead of 1. For the other rows a shared hash would do no harm; equality has to tell them
    // apart.
    EXPECT_EQ(set.size(), c.entries) << c.name;
    // Checks the operator by itself, so a wrong entry count can be traced either to equality or to
    // the hash.
    EXPECT_EQ(c.first == c.second, c.entries == 1) << c.name;
  }
}

}  // namespace
}  // namespace eventline
