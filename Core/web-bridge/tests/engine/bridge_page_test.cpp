// The bootstrap script, the runner and the local service's bridge page in
// the real engine.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Core/foundation/functional.h"
#include "Core/web-bridge/biometric_token_script.h"
#include "Core/web-bridge/bridge_message_bodies.h"
#include "Core/web-bridge/script_value_bridging.h"
#include "Core/web-bridge/tests/engine/bridge_page_fixture.h"
#include "Core/web-bridge/web_media_result_builder.h"
#include "platform/http/tests/loopback_server.h"

namespace core::bridge_testing {
namespace {

// A helper that returns a value cannot use ASSERT, so a parse failure is recorded and a default
// value goes back, letting the caller's comparison run without touching an empty optional.
platform::ScriptValue parsedPageJSON(const std::string& json) {
  auto value = platform::ScriptValue::fromJSONText(json);
  EXPECT_TRUE(value) << json;
  return value.value_or(platform::ScriptValue());
}

// Gives expected JSON the form in which the delegate receives message bodies, so the two can be
// compared directly.
UntypedValue pageJSONUntyped(const std::string& json) {
  return untypedValue(parsedPageJSON(json));
}

// The trailing "void 0" makes the script's value undefined, so whatever the last statement yields,
// such as a timer's number, does not have to cross back. An exception in the statements still
// fails the test, through evaluate.
class BridgePage : public BridgePageFixture {
 protected:
  // Runs statements in a block of their own (their names do not outlive
  // it), for their effect only.
  void run(const std::string& statements) { evaluate("{" + statements + "}\nvoid 0;"); }
};

// The name becomes the suffix of the generated test's name, so it must be unique in the suite and
// made of letters, digits or underscores.
struct BridgePayloadCase {
  const char* name;
  WebViewConfigurationParameters parameters;
};

class BridgePagePayload : public BridgePageFixture,
                          public ::testing::WithParamInterface<BridgePayloadCase> {};

// Waits for any delegate call, not for the expected one, so a bootstrap failure shows up at once
// in the comparison instead of running into the time limit.
TEST_P(BridgePagePayload, ReachesThePageWhichSignalsBootstrapComplete) {
  open(bridgePage(), {}, GetParam().parameters);
  ASSERT_TRUE(waitFor([&] { return !delegate->calls.empty(); }));

  EXPECT_EQ(delegate->operations(), (std::vector<std::string>{"didFinishBootstrapping"}));
  // The expected payload is built again from the case's own parameters with the fixture's
  // provider, which the runner also uses. The visit needs a branch for each alternative, so a new
  // kind of parameters will not compile until it is handled here.
  const auto expected =
      std::visit(Overloaded{
                     [&](const WebViewConfigurationParameters::ManuallyMapped& classic) {
                       const auto& p = classic.parameters;
                       return bootstrapPayloadJSON(provider->manuallyMappedBootstrap(
                           p.module, p.moduleVersion, p.configuration, p.taskDefinitionId, p.taskId,
                           p.workflowRunID));
                     },
                     [&](const WebViewConfigurationParameters::RawJSON& workflow) {
                       const auto& p = workflow.parameters;
                       return bootstrapPayloadJSON(provider->rawJSONBootstrap(
                           p.task.definitionId, p.task.id, p.configuration, p.workflowRunID));
                     },
                 },
                 GetParam().parameters.value);
  // The page's object is compared with the parsed payload, not with its text. An undefined value
  // comes back as an empty optional and fails the comparison.
  EXPECT_EQ(evaluate("window.sandbox.bootstrapPayload"), parsedPageJSON(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Variants, BridgePagePayload,
    ::testing::Values(BridgePayloadCase{"classic",
                                        classicParameters(JSON::object({{"showIntro", true}}))},
                      BridgePayloadCase{"workflow", workflowParameters()}),
    [](const ::testing::TestParamInfo<BridgePayloadCase>& info) { return info.param.name; });

// One address the page is opened with and the single delegate call it must lead to.
struct BridgeBootstrapAnswerCase {
  const char* name;
  // The page's path and query after the service's address.
  std::string page;
  // The recorder's name for the delegate call that is expected, and no other may come with it.
  std::string operation;
  // The body's JSON; empty: no body is compared.
  std::string body;
};

class BridgePageBootstrapAnswer : public BridgePageFixture,
                                  public ::testing::WithParamInterface<BridgeBootstrapAnswerCase> {
};

TEST_P(BridgePageBootstrapAnswer, ReachesTheDelegate) {
  const auto& param = GetParam();
  // The case brings its own path, so only the service's address is put in front and bridgePage is
  // not used.
  open(service.baseURL() + param.page);
  ASSERT_TRUE(waitFor([&] { return !delegate->calls.empty(); }));

  EXPECT_EQ(delegate->operations(), (std::vector<std::string>{param.operation}));
  if (!param.body.empty()) {
    // The index is valid even if the comparison above failed, since the wait ended only once there
    // was a call.
    EXPECT_EQ(delegate->calls[0].body, pageJSONUntyped(param.body));
  }
}

// The query steers the page's answer. The message is percent-encoded in the address and arrives
// decoded, so "No%20session" is expected as "No session"; without a type in the query, the error
// is expected to be an "exception".
INSTANTIATE_TEST_SUITE_P(
    Pages, BridgePageBootstrapAnswer,
    ::testing::Values(
        BridgeBootstrapAnswerCase{"delayed", kBridgePagePath + "?delay=50",
                                  "didFinishBootstrapping", ""},
        BridgeBootstrapAnswerCase{
            "error", kBridgePagePath + "?bootstrap=error&message=No%20session",
            "didFailBootstrapping", R"([{"type": "exception", "message": "No session"}])"},
        BridgeBootstrapAnswerCase{
            "errorType", kBridgePagePath + "?bootstrap=error&type=invalid_token&message=x",
            "didFailBootstrapping", R"([{"type": "invalid_token", "message": "x"}])"},
        BridgeBootstrapAnswerCase{"missingModule", kBridgePagePath + "?module=missing",
                                  "didFailBootstrapping",
                                  R"([{"type": "exception", "message": "No module missing"}])"}),
    [](const ::testing::TestParamInfo<BridgeBootstrapAnswerCase>& info) {
      return info.param.name;
    });

// Here the page cannot report anything itself, so the error has to come from the bootstrap
// script's own failure handling. Its wording is not pinned, only that there is some.
TEST_F(BridgePage, APageWithoutTheBridgeGetsABootstrapErrorFromTheScript) {
  open(service.baseURL() + "/capture/bridge/4.6.0/plain.html");
  ASSERT_TRUE(waitFor([&] { return !delegate->calls.empty(); }));

  ASSERT_EQ(delegate->operations(), (std::vector<std::string>{"didFailBootstrapping"}));
  const auto error = parseErrorPayload(delegate->calls[0].body);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->type, "exception");
  ASSERT_TRUE(error->message);
  EXPECT_FALSE(error->message->empty());
}

TEST_F(BridgePage, ASilentPageTakesThePayloadAndSignalsNothing) {
  open(bridgePage("?bootstrap=silent"));
  // A silent page gives no bootstrap signal to wait for, so the end of the load is the cue to go
  // on.
  ASSERT_TRUE(waitFor([&] { return forwarder->loadsEnded > 0; }));
  // Shows that the payload did arrive. Without this, the missing signal could just as well mean
  // that the script had not run. The page holds null here until it is bootstrapped.
  EXPECT_NE(evaluate("window.sandbox.bootstrapPayload"), platform::ScriptValue(nullptr));
  // Timers of equal delay run in order: this one comes after the page's
  // answer to bootstrap, and so does its message.
  run("setTimeout(function () { window.bridge.context.crossDeviceStart(); }, 0);");
  ASSERT_TRUE(waitFor([&] { return !delegate->calls.empty(); }));

  // That nothing was signalled cannot be waited for. The cross-device message sent afterwards
  // serves as a marker: once it is here, an earlier signal would be in the list before it.
  EXPECT_EQ(delegate->operations(), (std::vector<std::string>{"didStartCrossDevice"}));
  EXPECT_FALSE(runner->bootstrapSignalled());
}

// Calls the page's functions in one script and follows each to the delegate. The order of the
// calls matters, since the list of operations is compared in that order.
TEST_F(BridgePage, ThePagesFunctionsPostTheProtocolsBodies) {
  openAndAwaitBootstrap(bridgePage());
  run(R"(
    const context = window.bridge.context;
    context.customCallback.media({ type: "facePhoto", fileType: "png", bytes: new Uint8Array([0, 255, 7]) });
    context.analyticsV2Send({ name: "shown", tags: new Set(["a", "b"]) }, { page: "intro" });
    context.customCallback.biometricsTokenGenerated("hash-1", "token-1");
    window.tokenPromise = context.customCallback.biometricsTokenRequested("hash-1");
    window.tokenPromise.then(function (token) { window.receivedToken = token; });
    context.permissionDenied({ video: true });
    context.crossDeviceStart();
    context.navigationExternalLink({ url: "https://127.0.0.1/help", target: "browser" });
    context.captureModuleUnsupported({ reason: "old" });
    context.captureModuleError({ type: "exception", message: "m" });
    context.navigationExit();
    context.captureModuleFinish({ out: 1 }, { complete: true });
  )");
  // Waits for both the last call and the link, because the link is handed on later and either of
  // them may be the last to arrive.
  ASSERT_TRUE(waitFor([&] {
    return delegate->first("didNavigateToExternalLink") && delegate->first("didFinishModule");
  }));

  // The link reaches the delegate on a later turn of the main queue, so
  // after its own message; the others come at once, in order.
  auto operations = delegate->operations();
  // The link's place among the others is not fixed, so it is taken out before the order is
  // compared and checked on its own below.
  std::erase(operations, "didNavigateToExternalLink");
  EXPECT_EQ(operations,
            (std::vector<std::string>{"didFinishBootstrapping", "didReceiveOnMediaPayload",
                                      "didSendAnalyticsV2", "didGenerateBiometricToken",
                                      "didRequestBiometricToken", "didReceivePermissionDenied",
                                      "didStartCrossDevice", "didFailWithUnsupportedModule",
                                      "didError", "didTriggerExit", "didFinishModule"}));
  // The bytes 0, 255, 7 split into the six-bit groups 0, 15, 60, 7, which base64 writes as "AP8H".
  EXPECT_EQ(delegate->first("didReceiveOnMediaPayload")->body,
            pageJSONUntyped(R"([{"type": "facePhoto", "fileType": "png", "bytes": "AP8H"}])"));
  // The Set given as tags arrives as an array in insertion order.
  EXPECT_EQ(delegate->first("didSendAnalyticsV2")->body,
            pageJSONUntyped(R"([{"name": "shown", "tags": ["a", "b"]}, {"page": "intro"}])"));
  EXPECT_EQ(delegate->first("didGenerateBiometricToken")->text, "hash-1 token-1");
  EXPECT_EQ(delegate->first("didRequestBiometricToken")->text, "hash-1");
  EXPECT_EQ(delegate->first("didReceivePermissionDenied")->body,
            pageJSONUntyped(R"([{"video": true}])"));
  EXPECT_EQ(delegate->first("didFinishModule")->body,
            pageJSONUntyped(R"([{"out": 1}, {"complete": true}])"));
  EXPECT_EQ(delegate->first("didNavigateToExternalLink")->text, "https://127.0.0.1/help browser");

  // The kit's answer settles the page's token request.
  const std::string token = R"(tok"en/with\slashes)";
  // The token holds a quote, a slash and a backslash, so it only comes back unchanged if the
  // script escapes it properly. The page's promise must still be pending here.
  evaluate(provideBiometricTokenScript(token));
  // The promise's callback sets the variable, so the value is polled for instead of being read
  // once.
  EXPECT_EQ(evaluateUntilSet("window.receivedToken"), platform::ScriptValue(token));
}

TEST_F(BridgePage, StartRunsTheModuleWithTheCamelCasedInput) {
  openAndAwaitBootstrap(bridgePage("?module=photo"));
  // The runner only returns the script's text; nothing starts until the test evaluates it in the
  // page.
  const auto start = runner->startScript(JSON::object({{"media_type", "facePhoto"}}));
  ASSERT_TRUE(start);
  evaluate(*start);
  ASSERT_TRUE(waitFor([&] { return delegate->first("didFinishModule") != nullptr; }));

  // The key given as media_type must reach the module as mediaType, with its value untouched.
  EXPECT_EQ(evaluate("window.sandbox.startInput"), parsedPageJSON(R"({"mediaType": "facePhoto"})"));
  EXPECT_EQ(delegate->operations(),
            (std::vector<std::string>{"didFinishBootstrapping", "didReceiveOnMediaPayload",
                                      "didFinishModule"}));
  // A PNG's signature heads the bytes.
  const auto* media = delegate->first("didReceiveOnMediaPayload")->body->get<UntypedArray>();
  // Guards the index below: a missing or empty body ends the test here instead of reading past the
  // array.
  ASSERT_TRUE(media && !media->empty());
  // The module's Uint8Array arrives as base64 text.
  const auto* text = (*media)[0].get<UntypedMap>()->at("bytes").get<std::string>();
  ASSERT_TRUE(text);
  const auto bytes = platform::Data::fromBase64(*text);
  // A PNG signature is eight bytes long, so more than eight means that something follows it. The
  // check also keeps the range of four bytes below within bounds.
  ASSERT_TRUE(bytes && bytes->bytes.size() > 8);
  // 137 is the signature's first byte, and 80, 78, 71 are the letters P, N, G. The bytes are
  // widened to int to compare with plain numbers.
  EXPECT_EQ(std::vector<int>(bytes->bytes.begin(), bytes->bytes.begin() + 4),
            (std::vector<int>{137, 80, 78, 71}));
}

// Sends the same image five times with its bytes held in different kinds of array, then checks
// both the form in which each crossed and the file data built from it.
TEST_F(BridgePage, MediaBytesInATypedArrayOfBytesCrossAsBase64Text) {
  openAndAwaitBootstrap(bridgePage());
  // The subarray is a view of the middle three of five bytes, so packing its whole buffer would
  // wrongly include the nines. In the Int8Array, -1 is the byte 255. The plain array and the
  // Uint16Array both hold 256, which does not fit in a byte.
  run(R"(
    const media = window.bridge.context.customCallback.media;
    const image = { type: "document", fileType: "jpeg" };
    media({ ...image, bytes: new Uint8Array([9, 1, 2, 3, 9]).subarray(1, 4) });
    media({ ...image, bytes: new Int8Array([-1, 5]) });
    media({ ...image, bytes: new Uint8ClampedArray([0, 255]) });
    media({ ...image, bytes: [1, 256] });
    media({ ...image, bytes: new Uint16Array([1, 256]) });
    window.bridge.context.navigationExit();
  )");
  // The exit is posted last and messages arrive in order, so once it is here the five media
  // messages are too.
  ASSERT_TRUE(waitFor([&] { return delegate->first("didTriggerExit") != nullptr; }));

  std::vector<UntypedMap> media;
  for (const auto& call : delegate->calls) {
    if (call.operation != "didReceiveOnMediaPayload") continue;
    const auto* posted = call.body ? call.body->get<UntypedArray>() : nullptr;
    // The body, its first element and that element's type are checked before the copy below
    // dereferences them.
    ASSERT_TRUE(posted && !posted->empty() && (*posted)[0].get<UntypedMap>());
    media.push_back(*(*posted)[0].get<UntypedMap>());
  }
  ASSERT_EQ(media.size(), 5u);
  const WebMediaResultBuilder builder(logger);
  // One row for each media call, in the order posted. The last two rows show 256 coming out as 0,
  // its low byte.
  const std::vector<std::vector<std::uint8_t>> expected{
      {1, 2, 3}, {255, 5}, {0, 255}, {1, 0}, {1, 0}};
  for (std::size_t i = 0; i < media.size(); ++i) {
    const auto data = builder.fileData(media[i]);
    ASSERT_TRUE(data) << i;
    // Both forms, base64 text and number lists, go through the same builder and must end as plain
    // bytes.
    EXPECT_EQ(data->bytes, expected[i]) << i;
  }
  // A view is just its own bytes, as text; other arrays go as the numbers
  // they hold, as before.
  EXPECT_EQ(media[0].at("bytes"), UntypedValue("AQID"));
  // Covers the Int8Array and the Uint8ClampedArray, whose elements are also one byte wide.
  for (std::size_t i = 1; i < 3; ++i) EXPECT_TRUE(media[i].at("bytes").is<std::string>()) << i;
  // The number list still holds 256 at this point; it is cut down to a byte only when the file
  // data is built.
  EXPECT_EQ(media[3].at("bytes"), UntypedValue(UntypedNumbers{{1, 256}}));
  EXPECT_EQ(media[4].at("bytes"), UntypedValue(UntypedNumbers{{1, 256}}));
}

// Posts straight to the message handler, past the script's own function that would add the nonce.
// One envelope has no nonce, the other has one of the usual form that is not this load's.
TEST_F(BridgePage, EnvelopesWithoutTheLoadsNonceAreDropped) {
  openAndAwaitBootstrap(bridgePage());
  run(R"(
    const handler = window.webkit.messageHandlers.callbackHandler;
    handler.postMessage({ type: "captureModuleFinish", body: [{}, { complete: true }] });
    handler.postMessage({ type: "captureModuleFinish", body: [{}, { complete: true }],
                          nonce: "0123456789abcdef0123456789abcdef" });
    window.bridge.context.navigationExit();
  )");
  // The genuine exit message comes after the two envelopes, so its arrival shows that both have
  // been dealt with and that the page can still be heard.
  ASSERT_TRUE(waitFor([&] { return delegate->first("didTriggerExit") != nullptr; }));

  // Dropped before anything of them was converted.
  EXPECT_EQ(forwarder->offeredOfType("captureModuleFinish"), 2u);
  EXPECT_TRUE(forwarder->postedOfType("captureModuleFinish").empty());
  EXPECT_EQ(delegate->operations(),
            (std::vector<std::string>{"didFinishBootstrapping", "didTriggerExit"}));
  // One record for each dropped envelope, and none for the genuine exit.
  EXPECT_EQ(logger->count("debug CaptureSDK sent a message without this page's nonce"), 2u);
}

// A second service has an address of its own, so its page is a foreign origin inside the bridge
// page. The frame tries to reach the bridge and to post as the module, and reports what it found
// through messages the forwarder lets through to the test only.
TEST_F(BridgePage, AForeignFrameNeverSeesTheTokenAndCannotSpeakForTheModule) {
  sandbox::SandboxService foreign;
  foreign.start();
  openAndAwaitBootstrap(bridgePage());
  run("const frame = document.createElement('iframe');"
      "frame.src = '" +
      foreign.baseURL() +
      "/capture/bridge/4.6.0/foreign-frame.html';"
      "document.body.appendChild(frame);");
  ASSERT_TRUE(waitFor([&] { return !forwarder->postedOfType("foreignFrameDone").empty(); }));
  // Sent after the frame is done, so a call that an imitation had caused would stand before the
  // exit in the delegate's list.
  run("window.bridge.context.navigationExit();");
  ASSERT_TRUE(waitFor([&] { return delegate->first("didTriggerExit") != nullptr; }));

  // No script of the kit ran in the frame: nothing wired, nothing handed over.
  EXPECT_TRUE(forwarder->postedOfType("foreignFrameStole").empty());
  const auto reports = forwarder->postedOfType("foreignFrameReport");
  ASSERT_EQ(reports.size(), 1u);
  const auto& report = reports[0]->body;
  // An empty list: the frame found none of the bridge's functions in its own window.
  EXPECT_EQ(*report.member("wired"), platform::ScriptValue(platform::ScriptValue::Array{}));
  EXPECT_EQ(*report.member("parentBridge"), platform::ScriptValue("unreachable"));
  // Looks through all the converted messages, the frame's own reports included, for the kit's
  // token.
  for (const auto& message : forwarder->posted) {
    EXPECT_EQ(message.body.jsonText().find(kRunnerTestToken), std::string::npos);
  }
  // Its two imitations arrived and were dropped unconverted.
  EXPECT_EQ(forwarder->offeredOfType("captureModuleFinish"), 2u);
  EXPECT_TRUE(forwarder->postedOfType("captureModuleFinish").empty());
  EXPECT_EQ(delegate->operations(),
            (std::vector<std::string>{"didFinishBootstrapping", "didTriggerExit"}));
  // Exactly one request shows that the frame's page really came from the second service, so the
  // checks above did not pass merely because nothing was loaded.
  EXPECT_EQ(foreign.requests("/capture/bridge/4.6.0/foreign-frame.html").size(), 1u);
}

// Three bodies fail to convert for three different reasons, and the page goes on to post a good
// message. The full record texts are compared, so anything from the page's values, such as the
// name in the cyclic object, would show up as a difference.
TEST_F(BridgePage, AMessageTheEngineRefusesIsRecordedWithWhatFailed) {
  openAndAwaitBootstrap(bridgePage());
  // The loop wraps an empty object 80 times, giving 81 nested objects, which is past the depth the
  // engine accepts. NaN has no JSON form.
  run(R"(
    const context = window.bridge.context;
    const cyclic = { name: "SecretTokenHolder" };
    cyclic.self = cyclic;
    context.captureModuleError(cyclic);
    let deep = {};
    for (let i = 0; i < 80; i++) deep = { deep };
    context.captureModuleError(deep);
    context.captureModuleError({ count: NaN });
    context.navigationExit();
  )");
  ASSERT_TRUE(waitFor([&] { return delegate->first("didTriggerExit") != nullptr; }));

  const std::string record = "error Could not parse message from the CaptureSDK";
  std::vector<std::string> errors;
  for (const auto& text : logger->recordsWithErrors()) {
    // The logger also holds debug records, so only those of error level are kept, in the order
    // they were written.
    if (text.starts_with("error ")) errors.push_back(text);
  }
  EXPECT_EQ(errors,
            (std::vector<std::string>{record + " (The message is cyclic)",
                                      record + " (The message nests too deep)",
                                      record + " (The message holds what is no JSON value)"}));
  // A refused body is logged but does not reach the delegate, so no didError appears although
  // captureModuleError was called three times.
  EXPECT_EQ(delegate->operations(),
            (std::vector<std::string>{"didFinishBootstrapping", "didTriggerExit"}));
}

// A frame of another origin posting large imitations as fast as it can.
std::string floodingFrame(int messages, int rows) {
  // The rows are built once and shared by all the messages, so the frame spends its time on
  // posting. The closing "foreignFrameDone" comes after the loop, and its arrival means that every
  // imitation has been offered.
  return "<script>"
         "const handler = window.webkit.messageHandlers.callbackHandler;"
         "const rows = Array.from({ length: " +
         std::to_string(rows) +
         " }, (_, i) => ({ id: i, name: 'row ' + i, done: false }));"
         "for (let i = 0; i < " +
         std::to_string(messages) +
         "; i++) handler.postMessage({ type: 'captureModuleFinish',"
         "  body: [{ rows: rows }, { complete: true }], nonce: '0'.repeat(32) });"
         "handler.postMessage({ type: 'foreignFrameDone' });"
         "</script>";
}

TEST_F(BridgePage, AForeignFramesFloodIsDroppedUnconverted) {
  // Ten messages of 10,000 rows each: large enough that converting them would be real work.
  constexpr int kMessages = 10;
  platform::testing::LoopbackServer foreign;
  // One request per connection, so the server is not left holding an idle connection that the view
  // keeps open.
  foreign.routes().set_keep_alive_max_count(1);
  const std::string page = floodingFrame(kMessages, 10'000);
  foreign.routes().Get("/flood", [&page](const httplib::Request&, httplib::Response& response) {
    response.set_content(page, "text/html");
  });
  foreign.start();
  openAndAwaitBootstrap(bridgePage());
  run("const frame = document.createElement('iframe');"
      "frame.src = '" +
      foreign.url("/flood") +
      "';"
      "document.body.appendChild(frame);");
  // Counts offered messages, which the forwarder records before it asks the engine whether to take
  // them.
  ASSERT_TRUE(waitFor([&] { return forwarder->offeredOfType("foreignFrameDone") == 1; }));
  run("window.bridge.context.navigationExit();");
  ASSERT_TRUE(waitFor([&] { return delegate->first("didTriggerExit") != nullptr; }));

  // Each was offered, refused for its nonce, and nothing of it converted.
  EXPECT_EQ(forwarder->offeredOfType("captureModuleFinish"), static_cast<std::size_t>(kMessages));
  EXPECT_TRUE(forwarder->postedOfType("captureModuleFinish").empty());
  // Ten imitations and the frame's closing message, which carries no nonce either, make eleven
  // records.
  EXPECT_EQ(logger->count("debug CaptureSDK sent a message without this page's nonce"),
            static_cast<std::size_t>(kMessages) + 1);
  // A conversion that had been tried and had failed would have left such a record.
  EXPECT_EQ(logger->count("error Could not parse message from the CaptureSDK"), 0u);
  // The page's own messages still arrive.
  EXPECT_EQ(delegate->operations(),
            (std::vector<std::string>{"didFinishBootstrapping", "didTriggerExit"}));
}

// Builds the engine and view by hand, because open would take the origin from the page's own
// address, and here the two must differ. The address given as the origin is only compared with the
// page's; nothing is loaded from it.
TEST_F(BridgePage, TheScriptLeavesAPageOfAnotherOriginAlone) {
  WebViewScriptEngine engine(logger, std::make_shared<CaptureSDKScriptBuilder>());
  const auto configuration = engine.makeConfiguration(
      provider->rawJSONBootstrap("def-1", "task-1", JSON::object({}), "run-1"),
      "http://127.0.0.1:1");
  view = platform::WebView::make(configuration);
  bool loaded = false;
  // Watches only for a finished load, so a load that fails ends in the time limit and fails the
  // test.
  struct LoadWatcher final : platform::WebViewDelegate {
    bool* loaded;
    void webViewDidFinishLoad(platform::WebView&, int) override { *loaded = true; }
  };
  auto watcher = std::make_shared<LoadWatcher>();
  watcher->loaded = &loaded;
  view->setDelegate(watcher);
  view->load(platform::URLRequest(*platform::URL::fromString(bridgePage())));
  ASSERT_TRUE(waitFor([&] { return loaded; }));

  // Document-end scripts ran before the load finished: nothing was wired
  // and the page got no payload.
  EXPECT_EQ(evaluate("typeof window.bridge.context.bootstrapError"),
            platform::ScriptValue("undefined"));
  // Null is what the page holds before any bootstrap call.
  EXPECT_EQ(evaluate("window.sandbox.bootstrapPayload"), platform::ScriptValue(nullptr));
}

// Covers three cases: a label present after loading, an element added later, and a changed
// attribute on an element that already had a label.
TEST_F(BridgePage, TheAriaLabelScriptCopiesDataQaNowAndOnEveryChange) {
  openAndAwaitBootstrap(bridgePage(), {true, std::nullopt});
  EXPECT_EQ(evaluate("document.getElementById('module').getAttribute('aria-label')"),
            platform::ScriptValue("module-root"));

  // Both changes are made in one script: a new button that already has its data-qa, and a new
  // data-qa value on the module's root.
  run(R"(
    const added = document.createElement("button");
    added.id = "added";
    added.setAttribute("data-qa", "continue-button");
    document.getElementById("module").appendChild(added);
    document.getElementById("module").setAttribute("data-qa", "renamed-root");
  )");
  // The label may be set only after the statements have finished, so it is polled for.
  EXPECT_EQ(evaluateUntilSet("document.getElementById('added').getAttribute('aria-label')"),
            platform::ScriptValue("continue-button"));
  // Must have moved on from "module-root", so copying the attribute once per element would not be
  // enough.
  EXPECT_EQ(evaluate("document.getElementById('module').getAttribute('aria-label')"),
            platform::ScriptValue("renamed-root"));
}

// The video's address is one the service answers with 404, so the camera request has to fail while
// the device list still works.
TEST_F(BridgePage, TheCameraMockListsItsDevicesAndAFailedFetchRejectsTheCamera) {
  const auto video = platform::URL::fromString(service.baseURL() + "/no-such-video.mp4");
  openAndAwaitBootstrap(bridgePage(), {std::nullopt, video});
  // Each device is joined into one string so that a single comparison covers its four fields. The
  // camera's outcome is set on success as well as on failure, so the polling ends either way and
  // shows which it was.
  run(R"(
    navigator.mediaDevices.enumerateDevices().then(function (devices) {
      window.listedDevices = devices.map(function (d) {
        return [d.deviceId, d.kind, d.label, d.groupId].join("|");
      });
    });
    navigator.mediaDevices.getUserMedia({ video: true }).then(
      function () { window.cameraOutcome = "resolved"; },
      function (error) { window.cameraOutcome = "rejected: " + error.message; });
  )");

  EXPECT_EQ(evaluateUntilSet("window.listedDevices"),
            parsedPageJSON(R"(["fake-video|videoinput|Fake Camera|fake",
                       "fake-audio|audioinput|Fake Mic|fake"])"));
  // The rejection carries the status of the failed fetch, so a test author can see why there is no
  // camera.
  EXPECT_EQ(evaluateUntilSet("window.cameraOutcome"),
            platform::ScriptValue("rejected: The test video answered 404"));
  // The video was asked for once: the failure did not come from elsewhere and was not followed by
  // another try.
  EXPECT_EQ(service.requests("/no-such-video.mp4").size(), 1u);
}

}  // namespace
}  // namespace core::bridge_testing
