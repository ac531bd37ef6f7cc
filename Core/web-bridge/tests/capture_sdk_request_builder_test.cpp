/*
 * Checks the request that loads the bridge page: a parsable address gives a GET with a sixty
 * second timeout and the protocol's cache policy, and any of the listed bad addresses gives an
 * error and one log record.
 */
#include "Core/web-bridge/capture_sdk_request_builder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Core/web-bridge/tests/bridge_test_support.h"

namespace core {
namespace {

using bridge_testing::BridgeLogRecorder;

TEST(CaptureSDKRequestBuilderTest, TheBridgePageIsLoadedWithinSixtySecondsByTheProtocolsRules) {
  const auto logger = std::make_shared<BridgeLogRecorder>();
  const std::string page = "http://127.0.0.1:8080/capture/bridge/4.6.0/bridge.html";
  const auto request = CaptureSDKRequestBuilder(logger, page).request();

  EXPECT_EQ(request.url.absoluteString(), page);
  EXPECT_EQ(request.httpMethod, "GET");
  EXPECT_EQ(request.timeoutInterval, std::chrono::seconds(60));
  EXPECT_EQ(request.cachePolicy, platform::URLRequestCachePolicy::useProtocolCachePolicy);
  EXPECT_EQ(logger->records(), (std::vector<std::string>{"debug Loading bridge with: " + page}));
}

TEST(CaptureSDKRequestBuilderTest, AnAddressThatDoesNotParseIsAnInvalidRequestURL) {
  // An empty text, a text with spaces, a path without scheme and host, and a scheme without a
  // host.
  for (const char* address : {"", "not a url", "/capture/bridge/4.6.0/bridge.html", "http://"}) {
    // A new logger for each address, so the comparison below sees one record and not those of
    // earlier turns.
    const auto logger = std::make_shared<BridgeLogRecorder>();
    try {
      CaptureSDKRequestBuilder(logger, address).request();
      // Records the failure without leaving the loop, so the remaining addresses are still tried.
      ADD_FAILURE() << "no error for \"" << address << "\"";
    } catch (const CaptureSDKRequestError& error) {
      EXPECT_EQ(error.code(), CaptureSDKRequestError::Code::invalidRequestURL);
    }
    EXPECT_EQ(logger->records(), (std::vector<std::string>{"error Invalid Capture SDK URL"}))
        << address;
  }
}

}  // namespace
}  // namespace core
