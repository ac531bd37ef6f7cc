// What a running hosted module gets served: external links (browser,
// overlay and its two guards), media in order and off the main thread,
// analytics handed off the main thread, biometric tokens (one answer only,
// none without a handler).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Core/analytics/tests/tracking_test_support.h"
#include "Core/runtime/corvane_hosting_controller.h"
#include "Core/web-bridge/tests/web_executor_test_support.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using bridge_testing::jsTrue;

// Builds a body with a chosen number of bytes, so a test can recognise each payload by its size in
// the effects list. Only documents get metadata, since the builder demands it for them alone.
UntypedValue mediaBody(const std::string& type, std::size_t bytes) {
  // Parentheses are needed here: they select the constructor that repeats one value, where braces
  // would make a list of the two arguments.
  UntypedArray numbers(bytes, UntypedValue(NumberObject::integer(7)));
  UntypedMap media{{"type", type}, {"bytes", std::move(numbers)}, {"fileType", "png"}};
  if (type == "document") {
    media["metadata"] =
        UntypedMap{{"side", "front"}, {"type", "passport"}, {"issuingCountry", "FRA"}};
  }
  return UntypedArray{media};
}

// Dereferences the parsed result without a check, so pass only literals that are known to parse.
platform::URL url(const std::string& text) {
  return *platform::URL::fromString(text);
}

// --- Links ---------------------------------------------------------------------------

class WebModuleLinkTest : public web_executor_testing::WebExecutorStage {};

TEST_F(WebModuleLinkTest, ABrowserLinkGoesToTheSystemOpener) {
  const auto executor = makeExecutor();
  auto run = runModule(executor);
  executor->didNavigateToExternalLink(url("http://127.0.0.1:9/help?a=1"),
                                      portica::LinkTarget::browser);
  // The address must arrive complete, with its port and query.
  EXPECT_EQ(effects->entries(), std::vector<std::string>{"open http://127.0.0.1:9/help?a=1"});
  EXPECT_EQ(navigation->presentedViewController(), nullptr);
  // Opening a link does not end the step: the module can still finish with its own data
  // afterwards.
  executor->didFinishModule(
      UntypedValue(UntypedArray{UntypedMap{}, UntypedMap{{"complete", jsTrue()}}}));
  EXPECT_EQ(web_executor_testing::outcomeOf(*run), "data {}");
}

TEST_F(WebModuleLinkTest, AnOverlayIsPresentedOnceWhileItIsComingUpAndWhileItIsShown) {
  const auto executor = makeExecutor();
  auto run = runModule(executor);
  executor->didNavigateToExternalLink(url("http://127.0.0.1:9/a"), portica::LinkTarget::overlay);
  // Read without running the main queue first, so the overlay has to be presented within the call
  // itself.
  const auto presented =
      std::dynamic_pointer_cast<CorvaneNavigationController>(navigation->presentedViewController());
  ASSERT_NE(presented, nullptr);
  ASSERT_EQ(presented->viewControllers().size(), 1u);
  const auto hosting =
      std::dynamic_pointer_cast<CorvaneHostingController>(presented->viewControllers().front());
  ASSERT_NE(hosting, nullptr);
  EXPECT_EQ(hosting->navigationBarStyle(), NavigationBarStyle::solid);

  // While the presentation is under way.
  executor->didNavigateToExternalLink(url("http://127.0.0.1:9/b"), portica::LinkTarget::overlay);
  // Carries the overlay from being presented to being shown, so that the next link meets the
  // second guard rather than the first.
  advance(1);
  runMainQueueTurn();
  runMainQueueTurn();
  // While the overlay is shown.
  executor->didNavigateToExternalLink(url("http://127.0.0.1:9/c"), portica::LinkTarget::overlay);
  runMainQueueTurn();
  // The same controller with a single page inside means that the later links neither replaced the
  // overlay nor were pushed onto it. The empty effects list below shows that they did not go to
  // the system opener either.
  EXPECT_EQ(navigation->presentedViewController(), presented);
  EXPECT_EQ(presented->viewControllers().size(), 1u);
  EXPECT_TRUE(effects->entries().empty());
}

// --- Media ---------------------------------------------------------------------------

class WebModuleMediaTest : public web_executor_testing::WebExecutorStage {};

TEST_F(WebModuleMediaTest, AResultReachesOnMediaBeforeAnythingPostedAfterIt) {
  const auto executor = makeExecutor();
  auto run = runModule(executor);
  // The large payload goes first on purpose: if each message were handled independently, the
  // five-byte one, the link or the finish could overtake it.
  executor->didReceiveOnMediaPayload(mediaBody("document", 300000));
  executor->didReceiveOnMediaPayload(mediaBody("facePhoto", 5));
  executor->didNavigateToExternalLink(url("http://127.0.0.1:9/after"),
                                      portica::LinkTarget::browser);
  executor->didFinishModule(
      UntypedValue(UntypedArray{UntypedMap{}, UntypedMap{{"complete", jsTrue()}}}));
  EXPECT_EQ(web_executor_testing::outcomeOf(*run), "data {}");
  // Both results carry the step's identifier, whatever the media type, followed by their byte
  // count. The link comes last, although the system opener needs no parsing.
  EXPECT_EQ(effects->entries(),
            (std::vector<std::string>{"onMedia document-step 300000", "onMedia document-step 5",
                                      "open http://127.0.0.1:9/after"}));
}

TEST_F(WebModuleMediaTest, MediaBeforeTheStepRunsIsDroppedWithAWarning) {
  // The module is not run, so there is no current instruction to key the result with and the
  // payload is dropped.
  const auto executor = makeExecutor();
  executor->didReceiveOnMediaPayload(mediaBody("document", 4));
  runMainQueueTurn();
  EXPECT_TRUE(logged("warning onMedia received but currentInstructionID is nil"));
  EXPECT_TRUE(effects->entries().empty());
}

TEST_F(WebModuleMediaTest, AnUnreadableBodyIsLoggedAndWhatFollowsStillRuns) {
  const auto executor = makeExecutor();
  auto run = runModule(executor);
  // A text instead of an array cannot be parsed. The finish queued behind it must still be
  // handled, or one bad payload would stall the step.
  executor->didReceiveOnMediaPayload(UntypedValue("no media"));
  executor->didFinishModule(
      UntypedValue(UntypedArray{UntypedMap{}, UntypedMap{{"complete", jsTrue()}}}));
  EXPECT_EQ(web_executor_testing::outcomeOf(*run), "data {}");
  EXPECT_TRUE(logged("error didReceivedOnMediaPayload: failed to parse media payload"));
  EXPECT_TRUE(effects->entries().empty());
}

// --- Analytics -----------------------------------------------------------------------

class WebModuleAnalyticsTest : public web_executor_testing::WebExecutorStage {};

TEST_F(WebModuleAnalyticsTest, AnEventAndItsContextLeaveTheMainThread) {
  const auto recording = std::make_shared<web_executor_testing::RecordingWebTracker>();
  // Replaces the stage's tracker before the executor is made.
  tracker = recording;
  const auto executor = makeExecutor();
  const UntypedMap event{{"identifier", "Screen"}};
  const UntypedMap context{{"page", "intro"}};
  // The module is not running here: unlike media, analytics need no current step. The third
  // element has no effect on what is tracked and shows up only in the logged shape, array(3).
  executor->didSendAnalyticsV2(UntypedValue(UntypedArray{event, context, UntypedMap{}}));
  // Tracking happens on another thread, so the test waits for the event instead of reading it
  // straight away.
  ASSERT_TRUE(runMainQueueUntil([&] { return !recording->events().empty(); }));
  const auto tracked = recording->events().front();
  EXPECT_EQ(tracked.event, event);
  EXPECT_EQ(tracked.context, context);
  EXPECT_FALSE(tracked.onMainThread);
  EXPECT_TRUE(logged("debug Received analytics event: array(3)"));
}

TEST_F(WebModuleAnalyticsTest, ABodyWithoutEventAndContextIsNotSent) {
  const auto recording = std::make_shared<web_executor_testing::RecordingWebTracker>();
  tracker = recording;
  const auto executor = makeExecutor();
  // An event without its context is one element short and is refused whole, as is a message
  // without a body. The warnings give the shape and not the contents.
  executor->didSendAnalyticsV2(UntypedValue(UntypedArray{UntypedMap{{"identifier", "Screen"}}}));
  executor->didSendAnalyticsV2(std::nullopt);
  runMainQueueTurn();
  EXPECT_TRUE(logged("warning analyticsSend in incorrect format: array(1)"));
  EXPECT_TRUE(logged("warning analyticsSend in incorrect format: none"));
  EXPECT_TRUE(recording->events().empty());
}

TEST_F(WebModuleAnalyticsTest, AWebEventIsUploadedWithThePagesContext) {
  // Uses the harness's tracker in place of the recorder, so the event is followed through to the
  // uploaded body.
  testing::AnalyticsHarness harness;
  tracker = harness.tracker();
  const auto executor = makeExecutor();
  const UntypedMap event{{"identifier", "WebScreen"},
                         {"customerFacing", jsTrue()},
                         {"eventType", "Behavioural"},
                         {"screenName", "intro"}};
  const UntypedMap context{{"sdk", "web"}};
  executor->didSendAnalyticsV2(UntypedValue(UntypedArray{event, context}));
  const auto bodies = harness.waitForUploads(1);
  ASSERT_EQ(bodies.size(), 1u);
  // The event must arrive as the page sent it, with nothing added. Comparing parsed JSON makes the
  // order of the keys irrelevant.
  EXPECT_EQ(bodies[0].at("events"), nlohmann::json::parse(R"([{"identifier": "WebScreen",
      "customerFacing": true, "eventType": "Behavioural", "screenName": "intro"}])"));
  EXPECT_EQ(bodies[0].at("webContext"), nlohmann::json::parse(R"({"sdk": "web"})"));
  // The harness's upload queue must end before the harness does: the
  // fixture's tracker would keep it running past the harness's sleeper.
  tracker.reset();
}

// --- Biometric tokens ----------------------------------------------------------------

class WebModuleBiometricTest : public web_executor_testing::WebExecutorStage {};

TEST_F(WebModuleBiometricTest, AGeneratedTokenGoesToTheHandlerAtOnce) {
  const auto executor = makeExecutor();
  // No module is running and no queue turn follows, so the handler must be called within this
  // call.
  executor->didGenerateBiometricToken("hash-1", "token-1");
  EXPECT_EQ(tokens->generated(), std::vector<std::string>{"hash-1 token-1"});
}

TEST_F(WebModuleBiometricTest, WithoutAHandlerBothMessagesAreLoggedAndUnanswered) {
  // Cleared before the executor is made, so it starts without a handler.
  tokens = nullptr;
  const auto executor = makeExecutor();
  executor->didGenerateBiometricToken("hash-1", "token-1");
  executor->didRequestBiometricToken("hash-1");
  EXPECT_TRUE(logged(
      "warning onBiometricTokenGenerated received but no biometricsTokenHandler is registered"));
  EXPECT_TRUE(logged(
      "warning onBiometricTokenRequested received but no biometricsTokenHandler is registered"));
  // The warnings name the message that could not be served but must not repeat the hash that came
  // with it.
  EXPECT_EQ(bridge_testing::allText(*logger).find("hash-1"), std::string::npos);
}

}  // namespace
}  // namespace core
