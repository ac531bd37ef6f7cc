/*
 * Checks the text the script builder returns, without running it in a page. The bootstrap tests
 * build a script from one shared bootstrap value and a page guard, then search it for the
 * fragments a page depends on: the forwarders, the single posting function, the origin check and
 * the closing call with the payload. The start tests hand JSON straight to the builder and mostly
 * compare the whole result, so spacing and key order count there too.
 */
#include "Core/web-bridge/capture_sdk_script_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "Core/web-bridge/javascript_literal.h"
#include "Core/web-bridge/tests/runner_test_support.h"

namespace core {
namespace {

using bridge_testing::BridgeLogRecorder;

// The literal writer escapes the origin's slashes, so a test looking for the origin in a script
// must pass it through javaScriptStringLiteral or spell out the escapes.
const CaptureSDKScriptBuilder::PageGuard kScriptTestGuard{"http://127.0.0.1:8080",
                                                          "0123456789abcdef0123456789abcdef"};

// The configuration key is given as showIntro and is expected in the payload as show_intro. A test
// that compares payload and script keeps one returned value for both.
BridgeBootstrapVariant scriptTestBootstrap() {
  const auto provider = bridge_testing::runnerConfigProvider(std::make_shared<BridgeLogRecorder>());
  return provider->manuallyMappedBootstrap("document", "1.2.0", JSON::object({{"showIntro", true}}),
                                           "def-1", "task-1", "run-1");
}

// Returns the names in script order, so comparing the list catches a missing, added or moved
// forwarder.
std::vector<std::string> forwardedBridgeTypes(const std::string& script) {
  // Callbacks assigned as "= {" or "= function" do not match, which keeps customCallback and
  // analyticsV2Send out of the list.
  static const std::regex line(R"(window\.bridge\.context\.(\w+) = \(\.\.\.args\) => )");
  std::vector<std::string> types;
  for (auto it = std::sregex_iterator(script.begin(), script.end(), line);
       it != std::sregex_iterator(); ++it) {
    types.push_back((*it)[1].str());
  }
  return types;
}

// The search resumes one character after each hit, so overlapping hits count: "aa" occurs twice in
// "aaa".
std::size_t occurrencesInScript(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(CaptureSDKScriptBuilderBootstrap, ForwardsNineTypesAfterTheCustomCallbacks) {
  const auto script =
      CaptureSDKScriptBuilder().bootstrapScript(scriptTestBootstrap(), kScriptTestGuard);

  EXPECT_EQ(forwardedBridgeTypes(script),
            (std::vector<std::string>{"bootstrapError", "bootstrapComplete", "captureModuleFinish",
                                      "captureModuleError", "captureModuleUnsupported",
                                      "crossDeviceStart", "navigationExternalLink",
                                      "navigationExit", "permissionDenied"}));
  // The two line breaks are part of the expected text: a blank line separates one forwarder from
  // the next.
  EXPECT_NE(script.find("window.bridge.context.bootstrapError = (...args) => post({ type: "
                        "\"bootstrapError\", body: args });\n\n"),
            std::string::npos);
  // The first line follows the analytics function's end directly.
  EXPECT_NE(script.find("};window.bridge.context.bootstrapError = "), std::string::npos);
  for (const char* member :
       {"window.bridge.context.customCallback = {", "media: function (media)",
        "biometricsTokenGenerated: function (customerUserHash, encryptedBiometricToken)",
        "biometricsTokenRequested: function (customerUserHash)",
        "window.provideBiometricToken = resolve",
        "window.bridge.context.analyticsV2Send = function (event, context)",
        "bytes: packedBytes(media.bytes)"}) {
    EXPECT_NE(script.find(member), std::string::npos) << member;
  }
}

TEST(CaptureSDKScriptBuilderBootstrap, EveryEnvelopeGoesThroughOnePostThatAddsTheNonce) {
  const auto script =
      CaptureSDKScriptBuilder().bootstrapScript(scriptTestBootstrap(), kScriptTestGuard);

  // With a single postMessage call in the whole text, no forwarder can bypass the function that
  // adds the nonce.
  EXPECT_EQ(occurrencesInScript(script, "postMessage("), 1u) << script;
  EXPECT_NE(script.find("nonce: nonce"), std::string::npos);
  EXPECT_EQ(bridge_testing::bridgeNonceIn(script), kScriptTestGuard.nonce);
  EXPECT_NE(script.find("if (location.origin !== " +
                        javaScriptStringLiteral("http://127.0.0.1:8080") + ") return;"),
            std::string::npos);
  // Its own failure is a "bootstrapError" the kit hears.
  EXPECT_NE(script.find("post({ type: \"bootstrapError\", body: [{ type: \"exception\", "
                        "message: message }] });"),
            std::string::npos);
}

TEST(CaptureSDKScriptBuilderBootstrap, EndsWithTheBootstrapCallOfThePrettyPrintedSortedPayload) {
  const auto bootstrap = scriptTestBootstrap();
  const auto script = CaptureSDKScriptBuilder().bootstrapScript(bootstrap, kScriptTestGuard);

  // The expected text comes from the same function and the same bootstrap value, so the script
  // must embed it character for character.
  const std::string payload = bootstrapPayloadJSON(bootstrap);
  EXPECT_NE(payload.find("\n  \"bootstrap\""), std::string::npos) << payload;
  EXPECT_LT(payload.find("\"bootstrap\""), payload.find("\"context\""));
  EXPECT_NE(script.find("window.bridge.sdk.bootstrap(" + payload + ");"), std::string::npos);
  EXPECT_NE(script.find("\"show_intro\" : true"), std::string::npos);
}

// Pasted in raw, this origin would end its string literal and turn the rest into a call. Escaped,
// the quote after the bracket gains a backslash, so the raw sequence is no longer found.
TEST(CaptureSDKScriptBuilderBootstrap, TheGuardEntersAsStringLiterals) {
  const CaptureSDKScriptBuilder::PageGuard guard{"http://a\");alert(1);(\"", "n\"o"};
  const auto script = CaptureSDKScriptBuilder().bootstrapScript(scriptTestBootstrap(), guard);

  EXPECT_EQ(script.find("alert(1);(\""), std::string::npos) << script;
  EXPECT_NE(script.find(R"(location.origin !== "http:\/\/a\");alert(1);(\"")"), std::string::npos)
      << script;
  EXPECT_NE(script.find(R"(const nonce = "n\"o";)"), std::string::npos);
}

// The keys are given out of order and one is nested, so the test shows sorting as well as renaming
// at depth: inner_key becomes innerKey inside alpha.
TEST(CaptureSDKScriptBuilderStart, CamelCasesAndSortsTheInput) {
  const auto script = CaptureSDKScriptBuilder().startScript(
      JSON::object({{"document_type", "passport"}, {"alpha", JSON::object({{"inner_key", 1}})}}));

  EXPECT_EQ(script,
            "window.bridge.sdk.start({\n  \"alpha\" : {\n    \"innerKey\" : 1\n  },\n"
            "  \"documentType\" : \"passport\"\n});");
}

TEST(CaptureSDKScriptBuilderStart, AnEmptyInputStartsWithAnEmptyObject) {
  EXPECT_EQ(CaptureSDKScriptBuilder().startScript(JSON::object({})),
            "window.bridge.sdk.start({});");
}

// NaN has no JSON form. The caller gets an exception instead of a script with a broken argument;
// its type is left open.
TEST(CaptureSDKScriptBuilderStart, InputThatCannotBeWrittenThrows) {
  EXPECT_ANY_THROW(CaptureSDKScriptBuilder().startScript(JSON::object({{"bad", std::nan("")}})));
}

}  // namespace
}  // namespace core
