/*
 * Drives CaptureSDKRunner without a web page. Messages go straight into
 * webViewScriptEngineDidReceive, and a recording delegate and a recording logger show what the
 * runner made of them. Further tests build the web context and inspect its request, its scripts
 * and its settings, or make that step fail. Two rules run through the cases: most messages reach
 * the delegate at once while external links wait for a later turn of the main queue, and a page
 * failure is reported differently before and after the page has signalled its bootstrap.
 */
#include "Core/web-bridge/capture_sdk_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Core/web-bridge/javascript_literal.h"
#include "Core/web-bridge/tests/recording_runner_delegate.h"
#include "Core/web-bridge/tests/runner_test_support.h"
#include "platform/dispatch/main_queue.h"

namespace core {
namespace {

using bridge_testing::BridgeLogRecorder;
using bridge_testing::jsNumber;
using bridge_testing::RecordingRunnerDelegate;

const std::string kRunnerBridgePage = "http://127.0.0.1:8080/capture/bridge/4.6.0/bridge.html";

// Both methods throw, so building the payload fails whichever kind of bootstrap the parameters
// lead to. The text "no payload" comes back in the delegate's error in the "payload" failure case.
class FailingRunnerConfigProvider final : public CaptureSDKConfigProviding {
 public:
  portica::ManuallyMappedBridgeBootstrap manuallyMappedBootstrap(
      const std::string&, const std::string&, const JSON&, const std::optional<std::string>&,
      const std::optional<std::string>&, const std::optional<std::string>&) const override {
    throw std::runtime_error("no payload");
  }
  portica::RawJSONBridgeBootstrap rawJSONBootstrap(const std::string&, const std::string&,
                                                   const JSON&, const std::string&) const override {
    throw std::runtime_error("no payload");
  }
};

// Left empty, neither switch adds a script to the page.
struct RunnerSwitches {
  std::optional<bool> setAriaLabelToDataQa;
  std::optional<platform::URL> videoUrlForDocumentCaptureTests;
};

class CaptureSDKRunnerTest : public ::testing::Test {
 protected:
  // An address of std::nullopt makes the request fail, as the "request" failure case needs, and a
  // null provider stands for the ordinary one. Runner, engine, builder and provider share the
  // fixture's logger, so a test that compares the whole log sees what any of them wrote.
  std::shared_ptr<CaptureSDKRunner> makeRunner(
      std::optional<std::string> address = kRunnerBridgePage, RunnerSwitches switches = {},
      std::shared_ptr<const CaptureSDKConfigProviding> provider = nullptr) {
    auto engine =
        std::make_shared<WebViewScriptEngine>(logger, std::make_shared<CaptureSDKScriptBuilder>());
    auto made = CaptureSDKRunner::make(
        logger, std::make_shared<bridge_testing::FixedRequestBuilder>(std::move(address)),
        provider ? provider : bridge_testing::runnerConfigProvider(logger),
        switches.setAriaLabelToDataQa, switches.videoUrlForDocumentCaptureTests, engine);
    // The fixture keeps its own reference to the delegate, both to read the calls and to let a
    // test give the delegate up.
    made->setDelegate(delegate);
    return made;
  }

  // The condition is never true, so this runs the queue for the full 20 milliseconds. It serves to
  // show that nothing arrives; a test that expects a call waits on that call instead.
  static void pumpMainQueue() {
    platform::MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(20));
  }

  std::shared_ptr<BridgeLogRecorder> logger = std::make_shared<BridgeLogRecorder>();
  std::shared_ptr<RecordingRunnerDelegate> delegate = std::make_shared<RecordingRunnerDelegate>();
};

// Builds the array of strings that the biometric messages carry: the hash first and, for a
// generated token, the token second.
UntypedValue runnerStrings(std::initializer_list<const char*> values) {
  UntypedArray array;
  for (const char* value : values) array.emplace_back(std::string(value));
  return array;
}

// A link message is an array whose first element is the map with the link's members. A bare string
// in that place is rejected, as the "stringElement" case shows.
UntypedValue runnerLinkBody(UntypedMap link) {
  return UntypedArray{UntypedValue(std::move(link))};
}

// What one message makes the runner do: the delegate's calls, at once.
struct RunnerDispatchCase {
  // Also becomes the name of the generated test, so it must be unique in its list and made of
  // letters, digits and underscores.
  const char* name;
  CaptureSDKCallback type;
  // Empty for a message posted without a body, which differs from an empty array.
  std::optional<UntypedValue> body;
  // "<operation>" or "<operation>(<text>)"; empty: nothing reaches the
  // delegate.
  std::vector<std::string> calls;
  // The body reaches the delegate unchanged.
  bool passesBody = false;
};

// Flattens the recorded calls into comparable text. A call to didGenerateBiometricToken with the
// text "h t" becomes "didGenerateBiometricToken(h t)"; a call without text is the operation's name
// alone.
std::vector<std::string> describeRunner(const RecordingRunnerDelegate& delegate) {
  std::vector<std::string> calls;
  for (const auto& call : delegate.calls) {
    calls.push_back(call.text.empty() ? call.operation : call.operation + "(" + call.text + ")");
  }
  return calls;
}

// Takes the parameter through WithParamInterface because the base is already a test fixture;
// TestWithParam would bring in a second ::testing::Test.
class CaptureSDKRunnerDispatch : public CaptureSDKRunnerTest,
                                 public ::testing::WithParamInterface<RunnerDispatchCase> {};

TEST_P(CaptureSDKRunnerDispatch, CallsTheOperationOfTheType) {
  const auto& param = GetParam();
  const auto runner = makeRunner();
  // The main queue is not run before the checks, so the delegate has to be called before this
  // returns.
  runner->webViewScriptEngineDidReceive(param.type, param.body);

  EXPECT_EQ(describeRunner(*delegate), param.calls);
  if (param.passesBody) {
    // Guards the index below: with no call recorded there would be no first element to read.
    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_EQ(delegate->calls[0].body, param.body);
  }
}

// Holds a member so that a body replaced by an empty one would be noticed by the cases that
// compare it.
const UntypedValue kRunnerPageBody = UntypedArray{UntypedValue(UntypedMap{{"x", jsNumber(1)}})};

// Beyond one case for each type, the list fixes the edges. A biometric message needs strings in
// the places it reads, one for a request and two for a generated token; further elements are
// ignored, and a missing or wrong one means no call at all. permissionDenied is passed on even
// without a body. The external link shows no call here because it opens on a later turn, which
// CaptureSDKRunnerLinks follows to its end.
INSTANTIATE_TEST_SUITE_P(
    Types, CaptureSDKRunnerDispatch,
    ::testing::Values(RunnerDispatchCase{"bootstrapError",
                                         CaptureSDKCallback::bootstrapError,
                                         kRunnerPageBody,
                                         {"didFailBootstrapping"},
                                         true},
                      RunnerDispatchCase{"bootstrapComplete",
                                         CaptureSDKCallback::bootstrapComplete,
                                         kRunnerPageBody,
                                         {"didFinishBootstrapping"}},
                      RunnerDispatchCase{"bootstrapCompleteWithoutBody",
                                         CaptureSDKCallback::bootstrapComplete,
                                         std::nullopt,
                                         {"didFinishBootstrapping"}},
                      RunnerDispatchCase{"captureModuleFinish",
                                         CaptureSDKCallback::captureModuleFinish,
                                         kRunnerPageBody,
                                         {"didFinishModule"},
                                         true},
                      RunnerDispatchCase{"captureModuleFinishEmpty",
                                         CaptureSDKCallback::captureModuleFinish,
                                         UntypedArray{},
                                         {"didFinishModule"},
                                         true},
                      RunnerDispatchCase{"captureModuleError",
                                         CaptureSDKCallback::captureModuleError,
                                         kRunnerPageBody,
                                         {"didError"},
                                         true},
                      RunnerDispatchCase{"captureModuleUnsupported",
                                         CaptureSDKCallback::captureModuleUnsupported,
                                         kRunnerPageBody,
                                         {"didFailWithUnsupportedModule"},
                                         true},
                      RunnerDispatchCase{"crossDeviceStart",
                                         CaptureSDKCallback::crossDeviceStart,
                                         kRunnerPageBody,
                                         {"didStartCrossDevice"}},
                      RunnerDispatchCase{"navigationExit",
                                         CaptureSDKCallback::navigationExit,
                                         kRunnerPageBody,
                                         {"didTriggerExit"}},
                      RunnerDispatchCase{"analyticsV2Send",
                                         CaptureSDKCallback::analyticsV2Send,
                                         kRunnerPageBody,
                                         {"didSendAnalyticsV2"},
                                         true},
                      RunnerDispatchCase{"onMedia",
                                         CaptureSDKCallback::onMedia,
                                         kRunnerPageBody,
                                         {"didReceiveOnMediaPayload"},
                                         true},
                      RunnerDispatchCase{"permissionDenied",
                                         CaptureSDKCallback::permissionDenied,
                                         kRunnerPageBody,
                                         {"didReceivePermissionDenied"},
                                         true},
                      RunnerDispatchCase{"permissionDeniedWithoutBody",
                                         CaptureSDKCallback::permissionDenied,
                                         std::nullopt,
                                         {"didReceivePermissionDenied"},
                                         true},
                      RunnerDispatchCase{"tokenRequested",
                                         CaptureSDKCallback::onBiometricTokenRequested,
                                         runnerStrings({"hash-1"}),
                                         {"didRequestBiometricToken(hash-1)"}},
                      RunnerDispatchCase{"tokenRequestedWithMore",
                                         CaptureSDKCallback::onBiometricTokenRequested,
                                         runnerStrings({"h", "extra"}),
                                         {"didRequestBiometricToken(h)"}},
                      RunnerDispatchCase{"tokenRequestedEmpty",
                                         CaptureSDKCallback::onBiometricTokenRequested,
                                         UntypedArray{},
                                         {}},
                      RunnerDispatchCase{"tokenRequestedNumber",
                                         CaptureSDKCallback::onBiometricTokenRequested,
                                         UntypedArray{jsNumber(3)},
                                         {}},
                      RunnerDispatchCase{"tokenRequestedWithoutBody",
                                         CaptureSDKCallback::onBiometricTokenRequested,
                                         std::nullopt,
                                         {}},
                      RunnerDispatchCase{"tokenGenerated",
                                         CaptureSDKCallback::onBiometricTokenGenerated,
                                         runnerStrings({"h", "t", "more"}),
                                         {"didGenerateBiometricToken(h t)"}},
                      RunnerDispatchCase{"tokenGeneratedOneElement",
                                         CaptureSDKCallback::onBiometricTokenGenerated,
                                         runnerStrings({"h"}),
                                         {}},
                      RunnerDispatchCase{"tokenGeneratedNumberToken",
                                         CaptureSDKCallback::onBiometricTokenGenerated,
                                         UntypedArray{UntypedValue(std::string("h")), jsNumber(2)},
                                         {}},
                      RunnerDispatchCase{
                          "externalLinkIsLater",
                          CaptureSDKCallback::navigationExternalLink,
                          runnerLinkBody({{"url", std::string("https://127.0.0.1/help")}}),
                          {}}),
    [](const ::testing::TestParamInfo<RunnerDispatchCase>& info) { return info.param.name; });

TEST_F(CaptureSDKRunnerTest, WithoutADelegateEveryMessageIsDroppedWithoutARecord) {
  const auto runner = makeRunner();
  // Drops the fixture's reference, so the messages below are sent to a runner whose delegate is
  // meant to be gone.
  delegate.reset();
  for (const auto type : platform::allCases<CaptureSDKCallback>()) {
    // Left out because these can log by themselves: the two biometric types call the shared body
    // malformed, since its first element is a map and not a string, and a link leaves a record
    // whether it opens or is rejected.
    if (type == CaptureSDKCallback::onBiometricTokenRequested ||
        type == CaptureSDKCallback::onBiometricTokenGenerated ||
        type == CaptureSDKCallback::navigationExternalLink) {
      continue;
    }
    runner->webViewScriptEngineDidReceive(type, kRunnerPageBody);
  }
  // A well-formed request, so the missing delegate is the one reason for nothing to happen, and
  // that too must leave no record.
  runner->webViewScriptEngineDidReceive(CaptureSDKCallback::onBiometricTokenRequested,
                                        runnerStrings({"h"}));
  EXPECT_TRUE(logger->records().empty());
}

TEST_F(CaptureSDKRunnerTest, AMalformedBiometricMessageLogsItsShapeOnly) {
  const auto runner = makeRunner();
  // Malformed because the token is missing: the type needs two strings and gets one.
  runner->webViewScriptEngineDidReceive(CaptureSDKCallback::onBiometricTokenGenerated,
                                        runnerStrings({"user-hash-secret"}));
  // Malformed because the first element is a map and not a string, even though the hash is inside
  // it.
  runner->webViewScriptEngineDidReceive(
      CaptureSDKCallback::onBiometricTokenRequested,
      UntypedArray{UntypedValue(UntypedMap{{"hash", std::string("user-hash-secret")}})});

  // Comparing the full text proves that the hash is in neither record: a body is described by its
  // kind and its number of elements, here "array(1)".
  EXPECT_EQ(logger->records(), (std::vector<std::string>{
                                   "error Malformed onBiometricTokenGenerated payload: array(1)",
                                   "error Malformed onBiometricTokenRequested payload: array(1)"}));
  // The records belong to the dispatch of the message.
  EXPECT_TRUE(bridge_testing::everyRecordNames(*logger, "webViewScriptEngineDidReceive("));
  EXPECT_TRUE(delegate->calls.empty());
}

// One link message with its outcome. The opened text is what the delegate receives, while record
// is the one line the log must hold whether the link opens or is rejected.
struct RunnerLinkCase {
  const char* name;
  UntypedValue body;
  // "<url> <target>", or empty for a rejected link.
  std::string opened;
  std::string record;
};

class CaptureSDKRunnerLinks : public CaptureSDKRunnerTest,
                              public ::testing::WithParamInterface<RunnerLinkCase> {};

// Follows a link past the dispatch. Nothing may reach the delegate at once, and the test then
// gives up its own reference to the runner before the queue runs, so an accepted link has to
// arrive without the test keeping the runner.
TEST_P(CaptureSDKRunnerLinks, OpenOnALaterTurnOrAreRejected) {
  const auto& param = GetParam();
  auto runner = makeRunner();
  runner->webViewScriptEngineDidReceive(CaptureSDKCallback::navigationExternalLink, param.body);
  EXPECT_TRUE(delegate->calls.empty());
  // The pending link keeps the runner alive.
  runner.reset();

  if (param.opened.empty()) {
    // A rejected link has no event to wait for, so the queue is run for a short while and the
    // delegate must still be untouched.
    pumpMainQueue();
    EXPECT_TRUE(delegate->calls.empty());
  } else {
    // Returns as soon as the call is there; the ten seconds are an upper bound for a slow machine
    // and not a delay.
    EXPECT_TRUE(platform::MainQueue::runUntil([&] { return !delegate->calls.empty(); },
                                              std::chrono::seconds(10)));
    EXPECT_EQ(describeRunner(*delegate),
              (std::vector<std::string>{"didNavigateToExternalLink(" + param.opened + ")"}));
  }
  // Read after the queue has run, so a second record from the later turn would fail the comparison
  // too.
  EXPECT_EQ(logger->records(), (std::vector<std::string>{param.record}));
  EXPECT_TRUE(bridge_testing::everyRecordNames(*logger, "webViewScriptEngineDidReceive("));
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, CaptureSDKRunnerLinks,
    ::testing::Values(
        RunnerLinkCase{"overlayByDefault",
                       runnerLinkBody({{"url", std::string("https://127.0.0.1/help?t=1")}}),
                       "https://127.0.0.1/help?t=1 overlay",
                       "debug Opening external link: https://127.0.0.1 target=overlay"},
        RunnerLinkCase{"browser",
                       runnerLinkBody({{"url", std::string("http://127.0.0.1/a")},
                                       {"target", std::string("browser")},
                                       {"fullscreen", bridge_testing::jsTrue()}}),
                       "http://127.0.0.1/a browser",
                       "debug Opening external link: http://127.0.0.1 target=browser"},
        RunnerLinkCase{"emptyURL", runnerLinkBody({{"url", std::string("")}}), "",
                       "error Failed to build external link url: a link that is no absolute URL"},
        RunnerLinkCase{"noScheme", runnerLinkBody({{"url", std::string("127.0.0.1/help")}}), "",
                       "error Failed to build external link url: a link that is no absolute URL"},
        RunnerLinkCase{"otherScheme",
                       runnerLinkBody({{"url", std::string("ftp://127.0.0.1/x?token=s")}}), "",
                       "error Failed to build external link url: ftp://127.0.0.1"},
        RunnerLinkCase{
            "unknownTarget",
            runnerLinkBody({{"url", std::string("https://127.0.0.1/")},
                            {"target", std::string("window")}}),
            "", "error Failed to build external link url: a link request that does not decode"},
        RunnerLinkCase{"stringElement", runnerStrings({"https://127.0.0.1/"}), "",
                       "error Failed to build external link url: array(1)"}),
    [](const ::testing::TestParamInfo<RunnerLinkCase>& info) { return info.param.name; });

TEST_F(CaptureSDKRunnerTest, TheWebContextLoadsTheBridgePageWithTheScriptGuardedByItsOrigin) {
  const auto runner = makeRunner();
  const auto context = runner->buildWebContext(bridge_testing::classicParameters());

  ASSERT_TRUE(context);
  EXPECT_EQ(context->request.url.absoluteString(), kRunnerBridgePage);
  // With both switches empty the bootstrap script is the only one; the asserted count also guards
  // the index below.
  ASSERT_EQ(context->configuration.userScripts.size(), 1u);
  // The expected origin goes through the same literal writer as the script, because that writer
  // escapes slashes; a search for the plain origin would not match. The origin keeps the port and
  // drops the page's path.
  EXPECT_NE(context->configuration.userScripts[0].source.find(
                "location.origin !== " + javaScriptStringLiteral("http://127.0.0.1:8080")),
            std::string::npos);
  EXPECT_EQ(context->configuration.scriptMessageHandlerName, "callbackHandler");
  EXPECT_TRUE(context->configuration.mediaPlaybackRequiresUserAction);
  EXPECT_EQ(logger->records(),
            (std::vector<std::string>{"info Web context was successfully built"}));
  // A context that was built is returned to the caller and not announced to the delegate.
  EXPECT_TRUE(delegate->calls.empty());
}

// One combination of the two switches, with the scripts it must add and the playback setting that
// goes with it.
struct RunnerSwitchCase {
  const char* name;
  std::optional<bool> setAriaLabelToDataQa;
  bool withVideo;
  // The scripts after the bootstrap script, with their time and frames.
  std::vector<std::string> addedScripts;
  bool playbackNeedsUserAction;
};

// Recognises a script by a marker in its source and appends its time and frames, for example
// "cameraMock start main". An unknown script is named "other", so an unexpected addition shows up
// in the comparison instead of being skipped.
std::string describeRunner(const platform::UserScript& script) {
  std::string text = script.source.find("fake-video") != std::string::npos   ? "cameraMock"
                     : script.source.find("aria-label") != std::string::npos ? "ariaLabel"
                                                                             : "other";
  text += script.injectionTime == platform::UserScriptInjectionTime::atDocumentStart ? " start"
                                                                                     : " end";
  return text + (script.forMainFrameOnly ? " main" : " all");
}

class CaptureSDKRunnerSwitches : public CaptureSDKRunnerTest,
                                 public ::testing::WithParamInterface<RunnerSwitchCase> {};

TEST_P(CaptureSDKRunnerSwitches, AddTheTestScriptsAfterTheBootstrapScript) {
  const auto& param = GetParam();
  RunnerSwitches switches{param.setAriaLabelToDataQa, std::nullopt};
  // Without this the switch stays empty, which is how a runner outside the video cases is made.
  if (param.withVideo) {
    switches.videoUrlForDocumentCaptureTests =
        platform::URL::fromString("http://127.0.0.1:8080/video.mp4");
  }
  const auto context = makeRunner(kRunnerBridgePage, switches)
                           ->buildWebContext(bridge_testing::workflowParameters());
  ASSERT_TRUE(context);
  std::vector<std::string> added;
  // Starts at 1 because the script at 0 is the bootstrap script, which the page has in all of
  // these cases.
  for (std::size_t i = 1; i < context->configuration.userScripts.size(); ++i) {
    added.push_back(describeRunner(context->configuration.userScripts[i]));
  }
  EXPECT_EQ(added, param.addedScripts);
  EXPECT_EQ(context->configuration.mediaPlaybackRequiresUserAction, param.playbackNeedsUserAction);
}

// A false aria switch acts like a missing one. The video alone lifts the need for a user action
// before playback; the aria script leaves it in place. With both, the camera mock comes first, at
// document start, and the aria script follows at document end.
INSTANTIATE_TEST_SUITE_P(
    Switches, CaptureSDKRunnerSwitches,
    ::testing::Values(
        RunnerSwitchCase{"none", std::nullopt, false, {}, true},
        RunnerSwitchCase{"ariaFalse", false, false, {}, true},
        RunnerSwitchCase{"ariaTrue", true, false, {"ariaLabel end main"}, true},
        RunnerSwitchCase{"video", std::nullopt, true, {"cameraMock start main"}, false},
        RunnerSwitchCase{
            "both", true, true, {"cameraMock start main", "ariaLabel end main"}, false}),
    [](const ::testing::TestParamInfo<RunnerSwitchCase>& info) { return info.param.name; });

TEST_F(CaptureSDKRunnerTest, TheCameraMockTakesItsAddressAsAStringLiteral) {
  // A quote of the kind a formatted script would wrap the address in.
  const auto video = platform::URL::fromString("http://127.0.0.1:8080/v.mp4?a='b'");
  ASSERT_TRUE(video);
  // Checks the test's own premise: if parsing had percent-encoded the quotes, the script below
  // would prove nothing about quoting.
  ASSERT_NE(video->absoluteString().find('\''), std::string::npos);
  const auto context = makeRunner(kRunnerBridgePage, {std::nullopt, video})
                           ->buildWebContext(bridge_testing::classicParameters());
  ASSERT_TRUE(context);
  const auto& script = context->configuration.userScripts[1].source;
  // The script has to end in a call of its function with one double-quoted literal. Slashes are
  // written as \/ and the single quotes stay as they are, since they can not end a double-quoted
  // string.
  EXPECT_TRUE(script.ends_with("})(\"http:\\/\\/127.0.0.1:8080\\/v.mp4?a='b'\");"))
      << script.substr(script.size() - 80);
}

// One way for buildWebContext to fail: a missing address breaks the request, a failing provider
// breaks the payload. The description is the error text the delegate must get.
struct RunnerFailureCase {
  const char* name;
  std::optional<std::string> address;
  bool providerFails;
  std::string description;
};

class CaptureSDKRunnerContextFailure : public CaptureSDKRunnerTest,
                                       public ::testing::WithParamInterface<RunnerFailureCase> {};

TEST_P(CaptureSDKRunnerContextFailure, ReachesTheDelegateAsAModuleErrorBeforeReturning) {
  const auto& param = GetParam();
  const auto runner =
      makeRunner(param.address, {},
                 param.providerFails ? std::make_shared<FailingRunnerConfigProvider>() : nullptr);
  // The caller gets an empty result, and the delegate is checked right after it without running
  // the main queue, so the error has to be delivered during the call.
  EXPECT_FALSE(runner->buildWebContext(bridge_testing::classicParameters()));

  ASSERT_EQ(describeRunner(*delegate), (std::vector<std::string>{"didError"}));
  // The reason travels to the delegate as an opaque object holding the error's text, while the log
  // gets one fixed line that leaves the reason out.
  EXPECT_EQ(delegate->calls[0].body, UntypedValue(OpaqueObject{param.description}));
  EXPECT_EQ(logger->records(), (std::vector<std::string>{"error Failed to build web context"}));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, CaptureSDKRunnerContextFailure,
    ::testing::Values(RunnerFailureCase{"request", std::nullopt, false,
                                        "The bridge page's address is not a URL"},
                      RunnerFailureCase{"payload", kRunnerBridgePage, true, "no payload"}),
    [](const ::testing::TestParamInfo<RunnerFailureCase>& info) { return info.param.name; });

// Walks one runner through both states. A failure before the page has signalled counts as a failed
// bootstrap; bootstrapComplete then sets the signal, and the next failure is a module error.
// Building another context clears the signal, so that the new page starts in the first state
// again.
TEST_F(CaptureSDKRunnerTest, APageFailureIsABootstrapFailureUntilThePageSignalled) {
  const auto runner = makeRunner();
  ASSERT_TRUE(runner->buildWebContext(bridge_testing::classicParameters()));
  runner->reportPageFailure("The page did not load");
  // Comes after a reported failure on purpose: that failure does not count as the page's signal,
  // and a later signal is still accepted.
  runner->webViewScriptEngineDidReceive(CaptureSDKCallback::bootstrapComplete, std::nullopt);
  EXPECT_TRUE(runner->bootstrapSignalled());
  runner->reportPageFailure("The page's process ended");
  // A new page waits for its own signal.
  ASSERT_TRUE(runner->buildWebContext(bridge_testing::classicParameters()));
  EXPECT_FALSE(runner->bootstrapSignalled());

  ASSERT_EQ(
      describeRunner(*delegate),
      (std::vector<std::string>{"didFailBootstrapping", "didFinishBootstrapping", "didError"}));
  // The two bodies differ in shape: the bootstrap failure carries a message alone, and the module
  // error adds the type "exception". Both are an array with one map.
  EXPECT_EQ(delegate->calls[0].body, UntypedValue(UntypedArray{UntypedValue(UntypedMap{
                                         {"message", std::string("The page did not load")}})}));
  EXPECT_EQ(delegate->calls[2].body, UntypedValue(UntypedArray{UntypedValue(UntypedMap{
                                         {"type", std::string("exception")},
                                         {"message", std::string("The page's process ended")}})}));
}

// The signal means that the page has answered, not that it succeeded, so a reported bootstrap
// error sets it as well.
TEST_F(CaptureSDKRunnerTest, ABootstrapErrorIsASignalToo) {
  const auto runner = makeRunner();
  runner->webViewScriptEngineDidReceive(CaptureSDKCallback::bootstrapError, kRunnerPageBody);
  EXPECT_TRUE(runner->bootstrapSignalled());
}

TEST_F(CaptureSDKRunnerTest, AStartScriptThatCannotBeWrittenIsNoneWithoutARecord) {
  const auto runner = makeRunner();
  // The key document_type is written as documentType, and the JSON is laid out over several lines
  // with a space before the colon. The comparison is exact, so a change in the writer's layout
  // fails here.
  EXPECT_EQ(runner->startScript(JSON::object({{"document_type", "passport"}})),
            "window.bridge.sdk.start({\n  \"documentType\" : \"passport\"\n});");
  // JSON has no way to write NaN, so there is no script to return. Nothing is logged about it, and
  // the empty result is the caller's one sign of the failure.
  EXPECT_FALSE(runner->startScript(JSON::object({{"bad", std::nan("")}})));
  EXPECT_TRUE(logger->records().empty());
}

}  // namespace
}  // namespace core
