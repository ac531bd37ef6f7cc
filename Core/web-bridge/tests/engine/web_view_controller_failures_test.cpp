// What the page cannot report itself reaches the runner's delegate through
// the controller: before the bootstrap signal as a bootstrap failure, after
// it as a module error. And the page's camera and microphone requests are
// answered from the kit's permissions.

#include <atomic>
#include <thread>

#include "Core/web-bridge/tests/engine/web_view_controller_fixture.h"
#include "tests/support/row_name.h"

namespace core::bridge_testing {
namespace {

using namespace std::chrono_literals;

// How a case makes the page fail, on the service that serves it and a
// second one of another origin; the address to load comes back.
struct PageFailureCase {
  std::string name;
  // Runs inside the test body, when both services are up and their addresses are known. It may
  // script a response or even stop the second service before it returns.
  std::function<std::string(sandbox::SandboxService& service, sandbox::SandboxService& foreign)>
      prepare;
  std::chrono::milliseconds loadTimeout = 15s;
  // Kept far above the load timeout so that a row about loading cannot end through the signal
  // limit instead.
  std::chrono::milliseconds signalLimit = std::chrono::seconds(60);
  // Done to the page once it has loaded, if anything.
  bool killProcessAfterLoad = false;
  // What the message of the one failure holds.
  std::string reason;
  // What the controller's delegate hears.
  std::vector<std::string> controllerEvents;
};

void PrintTo(const PageFailureCase& failure, std::ostream* out) {
  *out << failure.name;
}

// Here the query must bring its own question mark, as in "?bootstrap=silent".
std::string bridgeOn(const sandbox::SandboxService& service, const std::string& query = "") {
  return service.baseURL() + kBridgePath + query;
}

// The first four cases fail before the page has loaded, so the controller's delegate hears
// `didFail`. The last two load first, so it hears only `didLoad` and the failure shows at the
// runner's delegate alone. The list is built on the first call and lives until the program ends,
// so the returned reference stays valid.
const std::vector<PageFailureCase>& pageFailureCases() {
  static const std::vector<PageFailureCase> cases = {
      {"MissingBridgePage",
       [](auto& service, auto&) { return service.baseURL() + "/capture/bridge/4.6.0/gone.html"; },
       15s,
       60s,
       false,
       "The bridge page answered with HTTP status 404",
       {"didFail"}},
      {"SlowBridgePage",
       [](auto& service, auto&) {
         // The response takes 10 s against a load timeout of 300 ms, so the timeout comes first,
         // and its value appears in the expected reason.
         service.script("GET", kBridgePath, {sandbox::ScriptedResponse(200, "<p>late</p>", 10s)});
         return bridgeOn(service);
       },
       300ms,
       60s,
       false,
       "The bridge page did not load within 300 ms",
       {"didFail"}},
      {"RedirectToAnotherOrigin",
       [](auto& service, auto& foreign) {
         // A 302 whose Location points at the second service, so the first request goes to the
         // right origin and only the redirect leaves it.
         sandbox::ScriptedResponse moved(302, "");
         moved.headers.push_back({"Location", bridgeOn(foreign)});
         service.script("GET", "/capture/bridge/4.6.0/moved.html", {moved});
         return service.baseURL() + "/capture/bridge/4.6.0/moved.html";
       },
       15s,
       60s,
       false,
       "The bridge page was refused: it led to another origin",
       {"didFail"}},
      {"RefusedConnection",
       [](auto&, auto& foreign) {
         // The address is taken while the second service still runs. After the stop nothing
         // listens there, so the connection is refused.
         auto address = bridgeOn(foreign);
         foreign.stop();
         return address;
       },
       15s,
       60s,
       false,
       "The bridge page failed to load",
       {"didFail"}},
      {"SilentPage",
       [](auto& service, auto&) { return bridgeOn(service, "?bootstrap=silent"); },
       15s,
       300ms,
       false,
       "The bridge page sent no bootstrap signal within 300 ms",
       {"didLoad"}},
      {"KilledWebProcess",
       [](auto& service, auto&) { return bridgeOn(service, "?bootstrap=silent"); },
       15s,
       60s,
       true,
       "The bridge page's web process ended",
       {"didLoad"}},
  };
  return cases;
}

class PageFailureTest : public WebViewControllerFixture,
                        public ::testing::WithParamInterface<PageFailureCase> {};

TEST_P(PageFailureTest, FailsTheBootstrapOnce) {
  const auto& failure = GetParam();
  sandbox::SandboxService foreign;
  foreign.start();
  // `prepare` runs before the controller is made, so scripted responses and the stopped service
  // are in place before anything is loaded.
  makeController(failure.prepare(service, foreign), failure.loadTimeout);
  // The limit has to be set before the bootstrap starts, since that is the wait it bounds.
  controller->setBootstrapSignalLimit(failure.signalLimit);
  controller->bootstrapWebModule();
  // Waits for the controller's first event, `didLoad` in this row, so that the kill strikes a
  // loaded page. The row uses the silent page because a bootstrap signal would turn the same kill
  // into a module error.
  if (failure.killProcessAfterLoad) {
    ASSERT_TRUE(waitFor([&] { return !controllerDelegate->events.empty(); }));
    controller->webView()->terminateWebProcess();
  }
  ASSERT_TRUE(waitFor([&] { return !failures().empty(); }));
  // Anything else would have come by now.
  platform::MainQueue::runUntil([] { return false; }, 100ms);
  // Comparing whole lists catches a second report as well as a wrong one: a late duplicate would
  // add an entry here and in the operations below.
  EXPECT_EQ(failures(), std::vector<std::string>{"didFailBootstrapping " + failure.reason});
  EXPECT_EQ(runnerDelegate->operations(), std::vector<std::string>{"didFailBootstrapping"});
  EXPECT_EQ(controllerDelegate->events, failure.controllerEvents);
}

INSTANTIATE_TEST_SUITE_P(Pages, PageFailureTest, ::testing::ValuesIn(pageFailureCases()),
                         kit::testing::RowName());

class ControllerPageFailures : public WebViewControllerFixture {};

TEST_F(ControllerPageFailures, AnOffOriginRedirectIsRefusedWithAWarningNamingOnlyTheOrigin) {
  sandbox::SandboxService foreign;
  foreign.start();
  sandbox::ScriptedResponse moved(302, "");
  // The query carries a marker, so the log can be searched for anything beyond the origin of the
  // refused address.
  moved.headers.push_back({"Location", bridgeOn(foreign, "?token=secret-value")});
  service.script("GET", "/capture/bridge/4.6.0/moved.html", {moved});
  makeController(service.baseURL() + "/capture/bridge/4.6.0/moved.html");
  controller->bootstrapWebModule();
  ASSERT_TRUE(waitFor([&] { return !failures().empty(); }));
  // The expected text ends at the second service's base URL, and it must be logged exactly once.
  EXPECT_EQ(logger->count("warning Refused a main-frame navigation away from the bridge origin, "
                          "to " +
                          foreign.baseURL()),
            1u)
      << allText(*logger);
  EXPECT_EQ(allText(*logger).find("secret-value"), std::string::npos);
}

// The counterpart of the KilledWebProcess row: the same kill, but after the bootstrap signal, so
// the same reason arrives as `didError`.
TEST_F(ControllerPageFailures, AfterTheBootstrapSignalAKilledProcessIsAModuleError) {
  bootstrapBridgePage();
  controller->webView()->terminateWebProcess();
  ASSERT_TRUE(waitFor([&] { return !failures().empty(); }));
  EXPECT_EQ(failures(), std::vector<std::string>{"didError The bridge page's web process ended"});
  const auto* error = runnerDelegate->first("didError");
  ASSERT_TRUE(error && error->body);
  // The error body has the form of a script message: an array whose first entry is a map with a
  // "type". Each cast gives a pointer, so it is asserted before the next step reads through it.
  const auto* list = error->body->get<UntypedArray>();
  ASSERT_TRUE(list && !list->empty());
  const auto* members = (*list)[0].get<UntypedMap>();
  ASSERT_TRUE(members);
  EXPECT_EQ(members->at("type"), UntypedValue("exception"));
}

// One media request of the page and how the kit's permissions stand.
struct MediaPermissionCase {
  std::string name;
  // Pasted unchanged into the `getUserMedia` call, so it must be a valid JavaScript object
  // literal.
  std::string constraints;
  Permission permission;
  PermissionAuthorisationStatus status;
  // What the kit's own request answers, when it is asked.
  bool answer;
  // "granted", or the name of the page's error.
  std::string outcome;
  // True only in the undetermined rows; a status already decided must settle the request without
  // asking.
  bool asked;
};

void PrintTo(const MediaPermissionCase& asked, std::ostream* out) {
  *out << asked.name;
}

using Status = PermissionAuthorisationStatus;

class MediaPermissionTest : public WebViewControllerFixture,
                            public ::testing::WithParamInterface<MediaPermissionCase> {};

TEST_P(MediaPermissionTest, AnswersFromTheKitsPermissions) {
  const auto& asked = GetParam();
  // The status and the answer are set before the controller exists, so they hold for whatever the
  // page asks for.
  permissions->statuses[asked.permission] = asked.status;
  permissions->answer = asked.answer;
  makeController(bridgeURL());
  // Mock devices let a granted request yield a stream on a machine without a camera or microphone,
  // so the outcome depends on the permission alone.
  controller->setMockCaptureDevices(true);
  controller->bootstrapWebModule();
  // The script needs the loaded page, so it waits for the bootstrap to finish.
  ASSERT_TRUE(waitFor([&] { return runnerDelegate->first("didFinishBootstrapping") != nullptr; }));
  // The request settles later, so the handlers leave the outcome in `window.mediaOutcome` for
  // `awaitText` to pick up. The script ends in `undefined` so that its own value is not a promise.
  // Stopping the tracks releases the devices of a granted stream.
  evaluate(
      "window.mediaOutcome = undefined;"
      "navigator.mediaDevices.getUserMedia(" +
      asked.constraints +
      ").then("
      "  (stream) => { stream.getTracks().forEach((t) => t.stop());"
      "                window.mediaOutcome = 'granted'; },"
      "  (error) => { window.mediaOutcome = error.name; }); undefined");
  EXPECT_EQ(awaitText("window.mediaOutcome"), asked.outcome);
  // A request for both devices must appear as a single `cameraAndMicrophone` entry, not as one
  // entry for each device.
  EXPECT_EQ(permissions->requested(),
            asked.asked ? std::vector<Permission>{asked.permission} : std::vector<Permission>{});
}

// Where the status is already decided, the answer is set to its opposite: granted rows carry
// false, denied and restricted rows carry true. A controller that asked anyway and followed the
// answer would therefore give the wrong outcome. In the undetermined rows the answer decides: true
// gives "granted", false gives "NotAllowedError".
INSTANTIATE_TEST_SUITE_P(
    Requests, MediaPermissionTest,
    ::testing::Values(
        MediaPermissionCase{"CameraGranted", "{video: true}", Permission::camera, Status::granted,
                            false, "granted", false},
        MediaPermissionCase{"CameraDenied", "{video: true}", Permission::camera, Status::denied,
                            true, "NotAllowedError", false},
        MediaPermissionCase{"CameraRestricted", "{video: true}", Permission::camera,
                            Status::restricted, true, "NotAllowedError", false},
        MediaPermissionCase{"CameraUndeterminedThenAllowed", "{video: true}", Permission::camera,
                            Status::undetermined, true, "granted", true},
        MediaPermissionCase{"CameraUndeterminedThenRefused", "{video: true}", Permission::camera,
                            Status::undetermined, false, "NotAllowedError", true},
        MediaPermissionCase{"MicrophoneGranted", "{audio: true}", Permission::microphone,
                            Status::granted, false, "granted", false},
        MediaPermissionCase{"MicrophoneDenied", "{audio: true}", Permission::microphone,
                            Status::denied, true, "NotAllowedError", false},
        MediaPermissionCase{"MicrophoneUndeterminedThenAllowed", "{audio: true}",
                            Permission::microphone, Status::undetermined, true, "granted", true},
        MediaPermissionCase{"BothGranted", "{video: true, audio: true}",
                            Permission::cameraAndMicrophone, Status::granted, false, "granted",
                            false},
        MediaPermissionCase{"BothRestricted", "{video: true, audio: true}",
                            Permission::cameraAndMicrophone, Status::restricted, true,
                            "NotAllowedError", false},
        MediaPermissionCase{"BothUndeterminedThenAllowed", "{video: true, audio: true}",
                            Permission::cameraAndMicrophone, Status::undetermined, true, "granted",
                            true}),
    kit::testing::RowName());

}  // namespace
}  // namespace core::bridge_testing
