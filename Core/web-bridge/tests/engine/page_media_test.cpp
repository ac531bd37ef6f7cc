// A 5 MB image a real page posts reaches the integrator's media result byte
// for byte: engine, untyped value, receipt, media result builder.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Core/web-bridge/bridge_message_receipt.h"
#include "Core/web-bridge/script_value_bridging.h"
#include "Core/web-bridge/tests/bridge_test_support.h"
#include "Core/web-bridge/web_media_result_builder.h"
#include "platform/web/tests/web_view_fixture.h"
#include "public-api/document_media_result.h"

namespace core {
namespace {

constexpr int kImageSize = 5'000'000;

// The page's bytes, computed as the page computes them; the first two are
// out of byte range as a page may send them (256 is 0, -1 is 255).
std::vector<std::uint8_t> expectedImage() {
  std::vector<std::uint8_t> bytes(kImageSize);
  for (int i = 0; i < kImageSize; ++i)
    bytes[i] = static_cast<std::uint8_t>((i * 131 + (i >> 8)) & 255);
  bytes[0] = 0;
  bytes[1] = 255;
  return bytes;
}

std::string imagePage(const std::string& nonce) {
  return "<script>"
         "const bytes = [];"
         "for (let i = 0; i < " +
         std::to_string(kImageSize) +
         "; i++) bytes.push((i * 131 + (i >> 8)) & 255);"
         "bytes[0] = 256; bytes[1] = -1;"
         "window.webkit.messageHandlers.callbackHandler.postMessage({ type: 'onMedia', nonce: '" +
         nonce +
         "', body: [{ type: 'document', bytes: bytes, fileType: 'jpeg',"
         " metadata: { side: 'front', type: 'passport', issuingCountry: 'NLD' } }] });"
         "</script>";
}

class WebBridgePageMediaTest : public platform::testing::WebViewFixture {};

TEST_F(WebBridgePageMediaTest, FiveMegabyteImageReachesTheMediaResultByteForByte) {
  const std::string nonce = makeBridgeNonce();
  platform::testing::LoopbackServer page;
  startServer(page);
  servePage(page, "/bridge.html", imagePage(nonce));
  platform::WebViewConfiguration configuration;
  configuration.nonPersistentDataStore = true;
  configuration.scriptMessageHandlerName = std::string(kCallbackHandlerName);
  makeView(configuration);
  view->load(platform::URLRequest(*platform::URL::fromString(page.url("/bridge.html"))),
             std::chrono::seconds(30));
  // The engine's own copying of five million values between its processes
  // takes seconds; the guard is generous for a loaded machine.
  ASSERT_TRUE(platform::MainQueue::runUntil([&] { return !delegate->messages.empty(); },
                                            std::chrono::minutes(2)));

  platform::ScriptValue posted = std::move(delegate->messages.front().body);
  const auto* media =
      posted.member("body") ? posted.member("body")->get<platform::ScriptValue::Array>() : nullptr;
  ASSERT_TRUE(media && !media->empty());
  // The bytes came packed, not as five million values.
  ASSERT_TRUE(media->front().member("bytes")->is<platform::ScriptValue::Numbers>());

  auto logger = std::make_shared<bridge_testing::BridgeLogRecorder>();
  auto received =
      receiveBridgeMessage(kCallbackHandlerName, untypedValue(std::move(posted)), nonce, *logger);
  ASSERT_TRUE(received);
  ASSERT_EQ(received->type, CaptureSDKCallback::onMedia);
  const auto result = std::dynamic_pointer_cast<portica::DocumentMediaResult>(
      WebMediaResultBuilder(logger).makeMediaResult(received->body, "step-1"));
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->mediaFile().fileData.bytes == expectedImage());
  EXPECT_EQ(result->mediaFile().fileType, "jpeg");
  EXPECT_EQ(result->documentMetadata().issuingCountry, "NLD");
  // The records say the kind and size of the body, never its bytes.
  EXPECT_EQ(logger->records(),
            (std::vector<std::string>{"info 🍀🦄🦉 -> WebScriptEngine got message = onMedia",
                                      "info 🍀🦄🦉 -> WebScriptEngine body = array(1)"}));
}

}  // namespace
}  // namespace core
