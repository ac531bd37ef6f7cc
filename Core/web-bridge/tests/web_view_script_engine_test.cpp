/*
 * Exercises the engine that stands between a web view and its delegate: it makes the web view's
 * configuration, then decides which of the page's messages to pass on. Each configuration puts a
 * new nonce into its bootstrap script, and the tests read it back from the script's source to post
 * messages as the page would. A message is offered through shouldReceive before conversion, and
 * comes in through didReceive once converted or through didRefuse when it can't be. The recording
 * delegate holds what was passed on and the shared logger what was recorded. A configuration has
 * to be made before any message can be accepted.
 */
#include "Core/web-bridge/web_view_script_engine.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Core/web-bridge/javascript_literal.h"
#include "Core/web-bridge/tests/runner_test_support.h"

namespace core {
namespace {

using bridge_testing::BridgeLogRecorder;

struct ReceivedByScriptEngine {
  CaptureSDKCallback type;
  std::optional<UntypedValue> body;
};

// Keeps the messages in order of arrival, so a test can check both that one was delivered and that
// a dropped one was not.
class RecordingScriptEngineDelegate final : public WebViewScriptEngineDelegate {
 public:
  std::vector<ReceivedByScriptEngine> received;
  void webViewScriptEngineDidReceive(CaptureSDKCallback type,
                                     std::optional<UntypedValue> body) override {
    received.push_back({type, std::move(body)});
  }
};

// Throws where a script is expected, to show what a failing builder does to makeConfiguration.
class FailingBootstrapScriptBuilder final : public CaptureSDKScriptBuilder {
 public:
  std::string bootstrapScript(const BridgeBootstrapVariant&, const PageGuard&) const override {
    throw CaptureSDKScriptError(CaptureSDKScriptError::Code::configDecodingFailed);
  }
};

class WebViewScriptEngineTest : public ::testing::Test {
 protected:
  // The constructor body runs after all members are initialized, so the delegate exists by now
  // although it is declared below the engine.
  WebViewScriptEngineTest() { engine.setDelegate(delegate); }

  // Not a plain getter: each call makes the engine switch to a new nonce, so messages built from
  // an earlier call's script are no longer accepted.
  platform::WebViewConfiguration configure() {
    return engine.makeConfiguration(
        provider->rawJSONBootstrap("def-1", "task-1", JSON::object({}), "run-1"),
        "http://127.0.0.1:8080");
  }

  // The shape the page's script posts: type, body and nonce in one object. The body mixes true and
  // 1 to show whether a boolean and a number stay distinct on the way to the delegate.
  static platform::ScriptMessage envelope(const std::string& nonce,
                                          std::string type = "captureModuleFinish") {
    platform::ScriptValue::Object object{
        {"type", type}, {"body", platform::ScriptValue::Array{true, 1}}, {"nonce", nonce}};
    return {"callbackHandler", platform::ScriptValue(std::move(object)), ""};
  }

  // The logger must be declared first, because the initializers of the provider and the engine
  // below use it.
  std::shared_ptr<bridge_testing::BridgeErrorRecorder> logger =
      std::make_shared<bridge_testing::BridgeErrorRecorder>();
  std::shared_ptr<CaptureSDKConfigProvider> provider = bridge_testing::runnerConfigProvider(logger);
  WebViewScriptEngine engine{logger, std::make_shared<CaptureSDKScriptBuilder>()};
  std::shared_ptr<RecordingScriptEngineDelegate> delegate =
      std::make_shared<RecordingScriptEngineDelegate>();
};

TEST_F(WebViewScriptEngineTest,
       AConfigurationCarriesTheBootstrapScriptInTheMainFrameAndTheHandler) {
  const auto configuration = configure();

  EXPECT_TRUE(configuration.allowsInlineMediaPlayback);
  EXPECT_TRUE(configuration.nonPersistentDataStore);
  EXPECT_TRUE(configuration.mediaStreamsEnabled);
  EXPECT_TRUE(configuration.mediaPlaybackRequiresUserAction);
  EXPECT_EQ(configuration.scriptMessageHandlerName, "callbackHandler");
  EXPECT_EQ(engine.callbackHandler(), "callbackHandler");
  // An assertion that ends the test, since the next line reads element 0.
  ASSERT_EQ(configuration.userScripts.size(), 1u);
  const auto& script = configuration.userScripts[0];
  EXPECT_EQ(script.injectionTime, platform::UserScriptInjectionTime::atDocumentEnd);
  EXPECT_TRUE(script.forMainFrameOnly);
  // The script compares the page's origin with the address given to makeConfiguration. The
  // expected text is built with the same literal helper, so its quoting needn't be spelled out
  // here.
  EXPECT_NE(
      script.source.find("location.origin !== " + javaScriptStringLiteral("http://127.0.0.1:8080")),
      std::string::npos);
  EXPECT_NE(script.source.find(bridge_testing::kRunnerTestToken), std::string::npos);
}

TEST_F(WebViewScriptEngineTest, OnlyTheLatestConfigurationsNonceSpeaksForThePage) {
  // Two configurations in a row, of which only the second one's nonce may count afterwards.
  const auto first = bridge_testing::bridgeNonceIn(configure().userScripts[0].source);
  const auto second = bridge_testing::bridgeNonceIn(configure().userScripts[0].source);
  ASSERT_EQ(first.size(), 32u);
  ASSERT_EQ(second.size(), 32u);
  EXPECT_NE(first, second);

  // The first nonce was valid until the second configuration was made; a late message from the
  // earlier page must not reach the delegate.
  engine.didReceive(envelope(first));
  EXPECT_TRUE(delegate->received.empty());
  engine.didReceive(envelope(second));
  ASSERT_EQ(delegate->received.size(), 1u);
  EXPECT_EQ(delegate->received[0].type, CaptureSDKCallback::captureModuleFinish);
  // The page's true stays the boolean singleton, its 1 a number.
  EXPECT_EQ(delegate->received[0].body,
            UntypedValue(UntypedArray{bridge_testing::jsTrue(), bridge_testing::jsNumber(1)}));
}

// A message as the web view offers it before converting it.
class OfferedMessage final : public platform::PostedScriptMessage {
 public:
  OfferedMessage(std::string handlerName, bool isObject, std::optional<std::string> nonce)
      : handlerName_(std::move(handlerName)), isObject_(isObject), nonce_(std::move(nonce)) {}
  const std::string& handlerName() const override { return handlerName_; }
  bool isObject() const override { return isObject_; }
  std::optional<std::string> textMember(std::string_view name,
                                        std::size_t maximumLength) const override {
    // A text over the length limit gives none, just as an absent member does, so the engine can't
    // tell the two apart and has one record for both.
    if (name != "nonce" || !nonce_ || nonce_->size() > maximumLength) return std::nullopt;
    return nonce_;
  }

 private:
  std::string handlerName_;
  bool isObject_;
  std::optional<std::string> nonce_;
};

struct OfferCase {
  const char* name;
  const char* handlerName;
  bool isObject;
  // "<nonce>" is the load's.
  std::optional<std::string> nonce;
  // The one record; none when the message is taken.
  const char* record;
};

// The rows after the first are refused, and their records show the order of the checks: handler,
// object, nonce. The row notAnObject lacks a nonce too, yet it is reported as unparsable. The row
// otherNonce has the right length of 32, so length alone is not enough, and nonceAndMore shows
// that a matching start is not enough either.
const OfferCase offerCases[] = {
    {"taken", "callbackHandler", true, "<nonce>", nullptr},
    {"otherHandler", "otherHandler", true, "<nonce>",
     "debug CaptureSDK sent a message that iOS SDK does not support"},
    {"notAnObject", "callbackHandler", false, std::nullopt,
     "debug CaptureSDK sent a message that can not be parsed"},
    {"noNonce", "callbackHandler", true, std::nullopt,
     "debug CaptureSDK sent a message without this page's nonce"},
    {"otherNonce", "callbackHandler", true, "0123456789abcdef0123456789abcdef",
     "debug CaptureSDK sent a message without this page's nonce"},
    {"nonceAndMore", "callbackHandler", true, "<nonce>0",
     "debug CaptureSDK sent a message without this page's nonce"},
};

TEST_F(WebViewScriptEngineTest, OnlyAnObjectWithTheLoadsNonceIsTakenForConversion) {
  const auto nonce = bridge_testing::bridgeNonceIn(configure().userScripts[0].source);
  for (const auto& row : offerCases) {
    std::optional<std::string> posted = row.nonce;
    // The nonce is known only at run time, so the placeholder's seven characters are replaced
    // here: "<nonce>0" becomes the 32 characters of the nonce and a 0, 33 in all.
    if (posted && posted->starts_with("<nonce>")) posted = nonce + posted->substr(7);
    // The logger is shared by all rows, so only the records added after this point belong to the
    // current one.
    const auto before = logger->records().size();
    const bool taken =
        engine.shouldReceive(OfferedMessage(row.handlerName, row.isObject, std::move(posted)));
    EXPECT_EQ(taken, row.record == nullptr) << row.name;
    const auto records = logger->records();
    // Comparing whole lists also catches a second record for a refused message and any record for
    // a taken one.
    EXPECT_EQ(std::vector<std::string>(records.begin() + static_cast<std::ptrdiff_t>(before),
                                       records.end()),
              row.record ? std::vector<std::string>{row.record} : std::vector<std::string>{})
        << row.name;
  }
  // The records belong to the engine's receipt of the message.
  EXPECT_TRUE(bridge_testing::everyRecordNames(*logger, "WebViewScriptEngine::shouldReceive("));
}

// Without a configuration there is no nonce to match, so even one of the usual length and form is
// dropped.
TEST_F(WebViewScriptEngineTest, BeforeAnyConfigurationNothingIsAccepted) {
  engine.didReceive(envelope(""));
  engine.didReceive(envelope("0123456789abcdef0123456789abcdef"));
  EXPECT_TRUE(delegate->received.empty());
}

TEST_F(WebViewScriptEngineTest, AMessageAfterTheDelegateWentIsDropped) {
  const auto nonce = bridge_testing::bridgeNonceIn(configure().userScripts[0].source);
  // The fixture lets go of its delegate after the nonce is in place, so the message itself is
  // valid. It is still logged once, and the engine has to get by without a receiver.
  delegate.reset();
  engine.didReceive(envelope(nonce));
  EXPECT_EQ(logger->count("info 🍀🦄🦉 -> WebScriptEngine got message = captureModuleFinish"),
            1u);
  EXPECT_TRUE(bridge_testing::everyRecordNames(*logger, "WebViewScriptEngine::didReceive("));
}

TEST_F(WebViewScriptEngineTest, ARefusedValueIsAParseFailureSayingWhatFailed) {
  using platform::ScriptValueRefusal;
  for (const auto refusal : {ScriptValueRefusal::notJSON, ScriptValueRefusal::cyclic,
                             ScriptValueRefusal::tooDeep, ScriptValueRefusal::tooLarge}) {
    engine.didRefuse("callbackHandler", refusal);
  }
  // A refusal for a foreign handler is recorded as an unsupported message, not as a parse error,
  // so the handler's name decides before the kind of refusal does.
  engine.didRefuse("otherHandler", ScriptValueRefusal::cyclic);
  const std::string record = "error Could not parse message from the CaptureSDK";
  EXPECT_EQ(logger->recordsWithErrors(),
            (std::vector<std::string>{
                record + " (The message holds what is no JSON value)",
                record + " (The message is cyclic)", record + " (The message nests too deep)",
                record + " (The message is too large)",
                "debug CaptureSDK sent a message that iOS SDK does not support"}));
}

TEST_F(WebViewScriptEngineTest, AFailedScriptFailsTheConfiguration) {
  WebViewScriptEngine failing(logger, std::make_shared<FailingBootstrapScriptBuilder>());
  // The builder's error passes through unchanged, so a caller never gets a configuration that
  // lacks its bootstrap script.
  EXPECT_THROW(failing.makeConfiguration(
                   provider->rawJSONBootstrap("def-1", "task-1", JSON::object({}), "run-1"),
                   "http://127.0.0.1:8080"),
               CaptureSDKScriptBuilder::CaptureSDKScriptError);
}

}  // namespace
}  // namespace core
