// The permission gate's model: what it shows and tracks when the gate
// appears for each permission and status, what a reappearance reads again,
// the primer's button and the manager's answers (from another thread, twice,
// after the model is gone), and that a gate left anywhere is freed.

#include "Core/ui/screens/permissions_wrapper_view_model.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Core/analytics/tests/recording_tracker.h"
#include "Core/ui/tests/permission_gate_test_support.h"
#include "platform/dispatch/main_queue.h"
#include "tests/support/main_queue_drain.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using nlohmann::json;
using testing::CameraOpener;
using testing::permissionsOf;
using testing::RecordingTracker;
using testing::ScriptedPermissionsManager;
using Auth = PermissionAuthorisationStatus;
using Model = PermissionsWrapperViewModel;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Fixture behind all the suites of the gate. Each test gets its own scripted manager, recording
// tracker and camera opener, so the counts of reads, requests, events and camera calls start at
// zero. A test stands in for the screen and the system: it calls refreshPermissionStatus() where
// the gate would appear, presses the primer's button, then calls the stored onComplete itself and
// drains the main queue to let the answer take effect.
class PermissionGateModelTest : public ::testing::Test {
 protected:
  // The manager and tracker are shared with the model, so a test can still read what they recorded
  // after it has let the model go.
  std::shared_ptr<Model> makeModel(Permission permission) {
    return Model::make(permission, manager, camera.function(), tracker, testing::primerKeys());
  }
  // The primer's state; fails the test in any other state.
  static const Status::ViewState* primer(const Model& model) {
    // get_if gives null for any other state, where std::get would throw. The check is an EXPECT
    // because gtest's ASSERT macros only work in functions returning void, so callers have to test
    // the pointer. It points into the model's view state and is good only while that state stays
    // in place.
    const auto* undetermined = std::get_if<Model::Undetermined>(&model.viewState());
    EXPECT_NE(undetermined, nullptr) << "not on the primer";
    return undetermined ? &undetermined->state : nullptr;
  }
  // Runs the button's action directly on the calling thread, as a tap would. A failed ASSERT here
  // returns from this helper only and the test goes on, which is why callers check the number of
  // requests afterwards.
  static void pressPrimerButton(const Model& model) {
    const auto* state = primer(model);
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(state->primaryButton.has_value());
    state->primaryButton->action();
  }

  // Several tests never fill in a status and still expect the primer, so a permission without an
  // entry has to read as undetermined.
  std::shared_ptr<ScriptedPermissionsManager> manager =
      std::make_shared<ScriptedPermissionsManager>();
  std::shared_ptr<RecordingTracker> tracker = std::make_shared<RecordingTracker>();
  CameraOpener camera;
};

// First appearance.

enum class Shown { initial, primer, granted, denied };

// Reduces the variant to an enum, so a row can name the state it expects without building one,
// session included. The last return is the fallthrough: an alternative added to ViewState would
// read as initial until it gets a line here.
Shown shown(const Model::ViewState& state) {
  if (std::holds_alternative<Model::Undetermined>(state)) return Shown::primer;
  if (std::holds_alternative<Model::Granted>(state)) return Shown::granted;
  if (std::holds_alternative<Model::Denied>(state)) return Shown::denied;
  return Shown::initial;
}

// One appearance of the gate and what must come of it. Rows are filled by position, so the order
// of the fields matters; the last two have defaults and are given only by rows that end on the
// primer.
struct AppearRow {
  std::string name;
  Permission permission;
  // Must hold the row's own permission, since the test looks it up with at(), which throws for a
  // missing key. Rows for camera and microphone together hold three entries: the combined status
  // goes with the state shown, the two single ones with the event's entries and the primer's
  // title.
  std::map<Permission, Auth> statuses;
  // What the opener does if it is called: hands out a session, throws, or gives nothing. It makes
  // a difference only in rows whose status is granted.
  CameraOpener::Outcome camera;
  Shown shown;
  // The event sent: its identifier and its permissions.
  std::string event;
  // Compared as a vector, so the order counts too: the camera comes before the microphone.
  Entries entries;
  // The primer's title and trailing icon, when it is shown.
  std::string primerTitle = {};
  bool trailingIcon = false;
};

// Joins the fixture's fakes with gtest's parameter access, so one test body can run over every
// row.
class PermissionGateAppearTest : public PermissionGateModelTest,
                                 public ::testing::WithParamInterface<AppearRow> {};

// Makes the model, lets the gate appear once, then compares the state, the camera calls and the
// single event with the row.
TEST_P(PermissionGateAppearTest, ShowsAndTracksWhatTheStatusSays) {
  const auto& row = GetParam();
  manager->statuses = row.statuses;
  camera.outcome = row.camera;
  auto model = makeModel(row.permission);
  // Making the model must have no effect of its own: it stays in its initial state and the manager
  // is not read until the gate appears.
  EXPECT_EQ(shown(model->viewState()), Shown::initial);
  EXPECT_EQ(manager->statusReads(), 0) << "made without asking";

  // Stands for the gate appearing. The main queue is not drained afterwards, so the new state, the
  // camera call and the event must all be in place when this returns.
  model->refreshPermissionStatus();

  EXPECT_EQ(shown(model->viewState()), row.shown);
  // Taken from the status and not from the state shown, because the two can differ: in
  // GrantedButTheCameraFails the status is granted and the state is denied, yet the camera must
  // have been tried once. Any granted permission opens it, as the InternetGranted row shows.
  const bool granted = row.statuses.at(row.permission) == Auth::granted;
  EXPECT_EQ(camera.calls, granted ? 1 : 0);
  if (row.shown == Shown::granted) {
    // The state must carry the very session the opener handed out; at(0) throws if none was
    // opened.
    EXPECT_EQ(std::get<Model::Granted>(model->viewState()).session, camera.opened.at(0));
  }
  if (row.shown == Shown::primer) {
    const auto* state = primer(*model);
    // An ASSERT, since the lines below dereference the pointer.
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->title, row.primerTitle);
    EXPECT_EQ(state->trailingIcon.has_value(), row.trailingIcon);
    EXPECT_FALSE(state->secondaryButton.has_value());
    EXPECT_FALSE(state->isLoading);
    ASSERT_TRUE(state->primaryButton.has_value());
    EXPECT_TRUE(state->primaryButton->isPrimary);
    EXPECT_FALSE(state->primaryButton->isDestructive);
    EXPECT_TRUE(state->primaryButton->isEnabled);
    // The icon in the row belongs to the primer itself; its button has none, even when both
    // permissions are missing.
    EXPECT_FALSE(state->primaryButton->trailingIcon.has_value());
  }

  const auto events = tracker->events();
  // One appearance makes exactly one event, also when the camera fails after a granted status. The
  // ASSERT guards the access to events[0].
  ASSERT_EQ(events.size(), 1u);
  const auto& event = events[0];
  EXPECT_EQ(event.at("identifier"), row.event);
  EXPECT_FALSE(event.contains("eventMetadata")) << "the tracker stamps it";
  // The event uses its own words for a status: undetermined goes out as Unset, and restricted as
  // Denied, just like a real refusal.
  EXPECT_EQ(permissionsOf(event), row.entries);
  // The rows know two events. The primer sends the intro screen, customer facing and with a
  // module; the granted and denied states send the status event, which has no module.
  if (row.event == "PermissionsIntroScreen") {
    EXPECT_EQ(event.at("customerFacing"), true);
    EXPECT_EQ(event.at("eventType"), "Behavioural");
    EXPECT_EQ(event.at("screenName"), "Intro");
    EXPECT_EQ(event.at("module"), "Permissions");
  } else {
    EXPECT_EQ(event.at("customerFacing"), false);
    EXPECT_EQ(event.at("eventType"), "Essential");
    EXPECT_FALSE(event.contains("module"));
  }
}

using Outcome = CameraOpener::Outcome;
// Short names that keep the table below readable. Restricted is a status apart from denied, but
// the gate shows and reports both as denied.
const Auth kGranted = Auth::granted;
const Auth kDenied = Auth::denied;
const Auth kUndetermined = Auth::undetermined;
const Auth kRestricted = Auth::restricted;

// The rows take in the four statuses, the combined permission with its parts mixed, and both ways
// the camera can come back without a session. In BothMissing the combined status is undetermined
// while the microphone alone is denied: the primer's title names both, and the event carries Unset
// and Denied. Where the camera fails, the event still says Granted, because it reports the
// permission and not the camera.
INSTANTIATE_TEST_SUITE_P(
    Statuses, PermissionGateAppearTest,
    ::testing::Values(AppearRow{"CameraGranted",
                                Permission::camera,
                                {{Permission::camera, kGranted}},
                                Outcome::session,
                                Shown::granted,
                                "PermissionsStatus",
                                {{"Camera", "Granted"}}},
                      AppearRow{"CameraUndetermined",
                                Permission::camera,
                                {{Permission::camera, kUndetermined}},
                                Outcome::session,
                                Shown::primer,
                                "PermissionsIntroScreen",
                                {{"Camera", "Unset"}},
                                "common.permissions.primer.video.title"},
                      // The primer explains only what is missing; the event names both.
                      AppearRow{"BothWithTheCameraGranted",
                                Permission::cameraAndMicrophone,
                                {{Permission::cameraAndMicrophone, kUndetermined},
                                 {Permission::camera, kGranted},
                                 {Permission::microphone, kUndetermined}},
                                Outcome::session,
                                Shown::primer,
                                "PermissionsIntroScreen",
                                {{"Camera", "Granted"}, {"Microphone", "Unset"}},
                                "common.permissions.primer.audio.title"},
                      AppearRow{"BothWithTheMicrophoneGranted",
                                Permission::cameraAndMicrophone,
                                {{Permission::cameraAndMicrophone, kUndetermined},
                                 {Permission::camera, kUndetermined},
                                 {Permission::microphone, kGranted}},
                                Outcome::session,
                                Shown::primer,
                                "PermissionsIntroScreen",
                                {{"Camera", "Unset"}, {"Microphone", "Granted"}},
                                "common.permissions.primer.video.title"},
                      AppearRow{"BothMissing",
                                Permission::cameraAndMicrophone,
                                {{Permission::cameraAndMicrophone, kUndetermined},
                                 {Permission::camera, kUndetermined},
                                 {Permission::microphone, kDenied}},
                                Outcome::session,
                                Shown::primer,
                                "PermissionsIntroScreen",
                                {{"Camera", "Unset"}, {"Microphone", "Denied"}},
                                "common.permissions.primer.video_audio.title",
                                true},
                      AppearRow{"BothGranted",
                                Permission::cameraAndMicrophone,
                                {{Permission::cameraAndMicrophone, kGranted},
                                 {Permission::camera, kGranted},
                                 {Permission::microphone, kGranted}},
                                Outcome::session,
                                Shown::granted,
                                "PermissionsStatus",
                                {{"Camera", "Granted"}, {"Microphone", "Granted"}}},
                      AppearRow{"CameraRestricted",
                                Permission::camera,
                                {{Permission::camera, kRestricted}},
                                Outcome::session,
                                Shown::denied,
                                "PermissionsStatus",
                                {{"Camera", "Denied"}}},
                      AppearRow{"MicrophoneDenied",
                                Permission::microphone,
                                {{Permission::microphone, kDenied}},
                                Outcome::session,
                                Shown::denied,
                                "PermissionsStatus",
                                {{"Microphone", "Denied"}}},
                      // The status was granted; the camera failing makes it a refusal.
                      AppearRow{"GrantedButTheCameraFails",
                                Permission::camera,
                                {{Permission::camera, kGranted}},
                                Outcome::throws,
                                Shown::denied,
                                "PermissionsStatus",
                                {{"Camera", "Granted"}}},
                      AppearRow{"GrantedButNoSession",
                                Permission::camera,
                                {{Permission::camera, kGranted}},
                                Outcome::nothing,
                                Shown::denied,
                                "PermissionsStatus",
                                {{"Camera", "Granted"}}},
                      AppearRow{"InternetGranted",
                                Permission::internet,
                                {{Permission::internet, kGranted}},
                                Outcome::session,
                                Shown::granted,
                                "PermissionsStatus",
                                {{"InternetUsage", "Granted"}}},
                      AppearRow{"NFCDenied",
                                Permission::nfc,
                                {{Permission::nfc, kDenied}},
                                Outcome::session,
                                Shown::denied,
                                "PermissionsStatus",
                                {{"NFC", "Denied"}}},
                      AppearRow{"StorageRestricted",
                                Permission::storage,
                                {{Permission::storage, kRestricted}},
                                Outcome::session,
                                Shown::denied,
                                "PermissionsStatus",
                                {{"Storage", "Denied"}}},
                      AppearRow{"PhotoLibraryUndetermined",
                                Permission::photoLibrary,
                                {{Permission::photoLibrary, kUndetermined}},
                                Outcome::session,
                                Shown::primer,
                                "PermissionsIntroScreen",
                                {{"PhotoLibrary", "Unset"}},
                                "Allow photo access"}),
    kit::testing::RowName());

// Appearing again.

TEST_F(PermissionGateModelTest, AppearingAgainReadsTheStatusOnlyAfterARefusal) {
  // On the primer: nothing read, nothing tracked.
  auto onPrimer = makeModel(Permission::camera);
  // The camera has no scripted status here, which leads to the primer and the first event.
  onPrimer->refreshPermissionStatus();
  // The count so far is the baseline, so the test does not depend on how many reads one appearance
  // takes.
  const int reads = manager->statusReads();
  onPrimer->refreshPermissionStatus();
  EXPECT_EQ(manager->statusReads(), reads);
  EXPECT_EQ(tracker->events().size(), 1u);
  EXPECT_EQ(shown(onPrimer->viewState()), Shown::primer);

  // Refused, then granted in the system's settings: read again, opened.
  manager->statuses[Permission::microphone] = Auth::denied;
  // A second model on the same manager, tracker and camera, so all counts below run on from the
  // first one.
  auto refused = makeModel(Permission::microphone);
  refused->refreshPermissionStatus();
  EXPECT_EQ(shown(refused->viewState()), Shown::denied);
  // The change alone does nothing; the model learns of it only when the gate appears again.
  manager->statuses[Permission::microphone] = Auth::granted;
  refused->refreshPermissionStatus();
  EXPECT_EQ(shown(refused->viewState()), Shown::granted);
  // The first camera call of the whole test: neither the primer nor the refusal opened it.
  EXPECT_EQ(camera.calls, 1);
  const auto events = tracker->events();
  // One event from the first model's primer, then two from this one: the refusal and, at index 2,
  // the grant.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(permissionsOf(events[2]), (Entries{{"Microphone", "Granted"}}));

  // Granted: the session stays, nothing is read or opened again.
  const auto session = std::get<Model::Granted>(refused->viewState()).session;
  // Both models' reads are in this number; only a change after this point matters.
  const int readsWhenGranted = manager->statusReads();
  refused->refreshPermissionStatus();
  EXPECT_EQ(manager->statusReads(), readsWhenGranted);
  EXPECT_EQ(camera.calls, 1);
  EXPECT_EQ(std::get<Model::Granted>(refused->viewState()).session, session);
  EXPECT_EQ(tracker->events().size(), 3u);
}

// The primer's button and the system's answer.

TEST_F(PermissionGateModelTest, ThePrimerButtonTracksThenAsksAndWaitsForTheAnswer) {
  // Taken inside the request, because a count made after the press would be 2 in either order. One
  // event comes from the primer's appearance and one from the press; had the system been asked
  // first, this would hold 1.
  std::size_t eventsWhenAsked = 0;
  manager->onRequest = [&](Permission) { eventsWhenAsked = tracker->events().size(); };
  auto model = makeModel(Permission::camera);
  model->refreshPermissionStatus();

  pressPrimerButton(*model);

  ASSERT_EQ(manager->requests().size(), 1u);
  EXPECT_EQ(manager->requests()[0].permission, Permission::camera);
  EXPECT_EQ(eventsWhenAsked, 2u) << "the press is tracked before the system is asked";
  const auto events = tracker->events();
  ASSERT_EQ(events.size(), 2u);
  // Compares the whole object, so a field too many fails as well as a missing or different one.
  // The order of the keys does not matter.
  EXPECT_EQ(events[1], json::parse(R"({"identifier": "PermissionsRequestButton",
      "customerFacing": false, "eventType": "Behavioural", "buttonName": "PermissionsRequest",
      "module": "Permissions", "screenName": "Intro",
      "permissions": [{"permissionType": "Camera", "permissionStatus": "Unset"}]})"));
  // Runs whatever the press may have posted, so a state changed too early would show in the check
  // below.
  ASSERT_TRUE(kit::testing::drainMainQueue());
  EXPECT_EQ(shown(model->viewState()), Shown::primer) << "unchanged until the system answers";
}

// The system's answer and the state it leads to. They are separate fields because a granted
// permission still ends as denied when the camera cannot be opened.
struct AnswerRow {
  std::string name;
  bool granted;
  CameraOpener::Outcome camera;
  Shown shown;
};

class PermissionGateAnswerTest : public PermissionGateModelTest,
                                 public ::testing::WithParamInterface<AnswerRow> {};

// Presses the button, answers from a second thread, and looks twice: before the main queue has
// run, when nothing may have changed, and after it.
TEST_P(PermissionGateAnswerTest, AnAnswerFromAnotherThreadIsAppliedOnTheMainQueue) {
  const auto& row = GetParam();
  camera.outcome = row.camera;
  auto model = makeModel(Permission::camera);
  model->refreshPermissionStatus();
  pressPrimerButton(*model);
  ASSERT_EQ(manager->requests().size(), 1u);

  // The thread takes its own copies of the callback and the answer. Joining it means the answer
  // has been given in full before the checks, while work posted to the main queue waits for the
  // drain below; that makes the state in between certain to be seen.
  std::thread([answer = manager->requests()[0].onComplete, granted = row.granted] {
    answer(granted);
  }).join();
  EXPECT_EQ(shown(model->viewState()), Shown::primer) << "nothing changes off the main queue";
  EXPECT_EQ(camera.calls, 0);

  ASSERT_TRUE(kit::testing::drainMainQueue());
  EXPECT_EQ(shown(model->viewState()), row.shown);
  // A grant tries the camera once even if it then throws; a refusal never touches it.
  EXPECT_EQ(camera.calls, row.granted ? 1 : 0);
  // The model keeps the system's answer apart from what it shows. In GrantedButTheCameraFails the
  // status is granted although the view state is denied.
  EXPECT_EQ(model->permissionAuthStatus(), row.granted ? Auth::granted : Auth::denied);
  EXPECT_EQ(tracker->events().size(), 2u) << "the answer itself is not tracked";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PermissionGateAnswerTest,
    ::testing::Values(AnswerRow{"Granted", true, Outcome::session, Shown::granted},
                      AnswerRow{"Refused", false, Outcome::session, Shown::denied},
                      AnswerRow{"GrantedButTheCameraFails", true, Outcome::throws, Shown::denied}),
    kit::testing::RowName());

// The button does not swallow a second press while a request is waiting. Each press is tracked and
// makes a request with its own callback.
TEST_F(PermissionGateModelTest, TwoPressesAskTwiceAndEachAnswerCounts) {
  auto model = makeModel(Permission::camera);
  model->refreshPermissionStatus();
  pressPrimerButton(*model);
  pressPrimerButton(*model);
  const auto requests = manager->requests();
  ASSERT_EQ(requests.size(), 2u);
  const auto events = tracker->events();
  // One event for the primer and one for each press.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].at("identifier"), "PermissionsRequestButton");
  EXPECT_EQ(events[2].at("identifier"), "PermissionsRequestButton");

  // The answers are drained one at a time, so the state after each can be checked.
  requests[0].onComplete(false);
  ASSERT_TRUE(kit::testing::drainMainQueue());
  EXPECT_EQ(shown(model->viewState()), Shown::denied);
  // A refusal is not final: the later grant replaces it and opens the camera, which the refusal
  // had left alone.
  requests[1].onComplete(true);
  ASSERT_TRUE(kit::testing::drainMainQueue());
  EXPECT_EQ(shown(model->viewState()), Shown::granted);
  EXPECT_EQ(camera.calls, 1);
}

// Unlike two presses, this is one request whose callback is called three times; only the first
// call may count.
TEST_F(PermissionGateModelTest, ARequestAnsweredTwiceCountsOnce) {
  auto model = makeModel(Permission::camera);
  model->refreshPermissionStatus();
  pressPrimerButton(*model);
  const auto answer = manager->requests().at(0).onComplete;

  // All three calls are made before the main queue runs, so later ones must be dropped even though
  // the first has not been applied yet. If the third counted too, the camera would be opened
  // twice.
  std::thread([answer] {
    answer(true);
    answer(false);
    answer(true);
  }).join();
  ASSERT_TRUE(kit::testing::drainMainQueue());

  EXPECT_EQ(shown(model->viewState()), Shown::granted);
  EXPECT_EQ(camera.calls, 1) << "one session for one request";
}

// Freeing.

TEST_F(PermissionGateModelTest, AGateLeftOnThePrimerIsFreed) {
  auto model = makeModel(Permission::camera);
  model->refreshPermissionStatus();
  // The primer has to be showing for the test to mean anything, since this is the state that holds
  // the button's action.
  ASSERT_EQ(shown(model->viewState()), Shown::primer);
  // Watches the model without owning it. The model holds its state, the state holds the button and
  // the button holds the action; an action that owned the model would close that circle, and the
  // reset below would free nothing.
  std::weak_ptr<Model> weak = model;
  model.reset();
  EXPECT_TRUE(weak.expired()) << "the primer's button must not keep its model";
}

// Two callbacks outlive the model here, the request's and the button's. Both must be harmless to
// call and do nothing.
TEST_F(PermissionGateModelTest, AnAnswerAfterTheGateIsGoneIsDropped) {
  auto model = makeModel(Permission::camera);
  model->refreshPermissionStatus();
  pressPrimerButton(*model);
  const auto answer = manager->requests().at(0).onComplete;
  // The pressed button's action, kept by a screen that outlives the model.
  const auto button = primer(*model)->primaryButton->action;
  // Copies of both callbacks are still alive when the model is reset, so its expiry shows that
  // neither of them owns it.
  std::weak_ptr<Model> weak = model;
  model.reset();
  EXPECT_TRUE(weak.expired()) << "a waiting request must not keep its model";

  // Takes the same way as a live answer, through another thread and the main queue, so anything it
  // posted has run before the counts are checked.
  std::thread([answer] { answer(true); }).join();
  ASSERT_TRUE(kit::testing::drainMainQueue());
  button();
  // The counts stay as they were before the reset: no camera call, one request, and two events for
  // the primer and the press.
  EXPECT_EQ(camera.calls, 0);
  EXPECT_EQ(manager->requests().size(), 1u) << "a button of a gone gate asks nothing";
  EXPECT_EQ(tracker->events().size(), 2u);
}

}  // namespace
}  // namespace core
