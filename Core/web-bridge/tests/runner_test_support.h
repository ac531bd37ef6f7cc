#pragma once
// What the runner's tests share: a bootstrap payload provider with a known
// token, request builders that answer or fail, and the nonce a bootstrap
// script holds.

#include <memory>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>

#include "Core/web-bridge/capture_sdk_config_provider.h"
#include "Core/web-bridge/capture_sdk_request_builder.h"
#include "Core/web-bridge/capture_sdk_runner.h"
#include "Core/web-bridge/tests/bridge_test_support.h"

namespace core::bridge_testing {

// The token a page must only ever see in the bridge page's main frame.
inline const std::string kRunnerTestToken = "runner.sdk-token.secret";

inline std::shared_ptr<CaptureSDKConfigProvider> runnerConfigProvider(
    std::shared_ptr<const Logging> logger) {
  auto provider = std::make_shared<CaptureSDKConfigProvider>();
  provider->sdkToken = kRunnerTestToken;
  provider->osVersion = "12";
  provider->sdkVersion = "100.16.0";
  provider->language = "en-GB";
  provider->integrationMetadata = {"bundled", "native", std::nullopt};
  provider->logger = std::move(logger);
  return provider;
}

inline WebViewConfigurationParameters classicParameters(JSON configuration = JSON::object({})) {
  return {WebViewConfigurationParameters::ManuallyMapped{
      {"document", "1.2.0", std::move(configuration), "task-def-1", "task-1", "run-1"}}};
}

inline WebViewConfigurationParameters workflowParameters() {
  return {WebViewConfigurationParameters::RawJSON{
      {"run-1", {"task-1", "task-def-1"}, JSON::object({{"showIntro", true}})}}};
}

// A request builder that answers with the address, or fails as an
// unparsable one does.
class FixedRequestBuilder final : public CaptureSDKRequestBuilding {
 public:
  explicit FixedRequestBuilder(std::optional<std::string> address) : address_(std::move(address)) {}
  platform::URLRequest request() const override {
    if (!address_) throw CaptureSDKRequestError(CaptureSDKRequestError::Code::invalidRequestURL);
    return platform::URLRequest(*platform::URL::fromString(*address_));
  }

 private:
  std::optional<std::string> address_;
};

// The load's nonce, as the bootstrap script keeps it; empty when it holds
// none.
inline std::string bridgeNonceIn(const std::string& script) {
  static const std::regex nonce(R"re(const nonce = "([0-9a-f]{32})";)re");
  std::smatch match;
  return std::regex_search(script, match, nonce) ? match[1].str() : std::string();
}

}  // namespace core::bridge_testing
