#pragma once
// The runner's bridge in the real engine: a web view made from the runner's
// web context, loading the local service's bridge page, whose messages go to
// the runner's script engine as the web view controller would hand them on.
// The runner's delegate records what reaches it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Core/web-bridge/capture_sdk_request_builder.h"
#include "Core/web-bridge/capture_sdk_runner.h"
#include "Core/web-bridge/tests/recording_runner_delegate.h"
#include "Core/web-bridge/tests/runner_test_support.h"
#include "platform/dispatch/main_queue.h"
#include "platform/web/web_view.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace platform {
// Failures show page values as their JSON.
inline void PrintTo(const ScriptValue& value, std::ostream* out) {
  *out << value.jsonText();
}
}  // namespace platform

namespace core::bridge_testing {

// Only a guard against a hang: each wait normally ends within a second.
inline constexpr std::chrono::seconds kBridgePageGuard{20};

inline const std::string kBridgePagePath = "/capture/bridge/4.6.0/bridge.html";

// Hands the view's messages to the engine as the web view controller does,
// and keeps what tests look at: the "type" of every message offered, and
// every message converted (those the engine took, and the foreign frame's
// reports, whose types start with "foreignFrame" and which reach the test
// only).
class BridgeViewForwarder final : public platform::WebViewDelegate {
 public:
  explicit BridgeViewForwarder(std::shared_ptr<CaptureSDKRunner> runner)
      : runner_(std::move(runner)) {}

  std::vector<std::string> offered;
  std::vector<platform::ScriptMessage> posted;
  int loadsEnded = 0;

  bool webViewShouldReceiveScriptMessage(platform::WebView&,
                                         const platform::PostedScriptMessage& message) override {
    offered.push_back(message.textMember("type", 64).value_or(""));
    engineTakes_ = runner_->scriptEngine().shouldReceive(message);
    return engineTakes_ || offered.back().starts_with("foreignFrame");
  }
  void webViewDidReceiveScriptMessage(platform::WebView&,
                                      platform::ScriptMessage&& message) override {
    posted.push_back(message);
    if (engineTakes_) runner_->scriptEngine().didReceive(std::move(message));
  }
  void webViewDidRefuseScriptMessage(platform::WebView&, const std::string& handlerName,
                                     platform::ScriptValueRefusal refusal) override {
    runner_->scriptEngine().didRefuse(handlerName, refusal);
  }
  void webViewDidFinishLoad(platform::WebView&, int) override { ++loadsEnded; }
  void webViewDidFailLoad(platform::WebView&, const platform::WebEngineError&, bool) override {
    ++loadsEnded;
  }

  // How many messages of `type` were offered.
  std::size_t offeredOfType(const std::string& type) const {
    return static_cast<std::size_t>(std::count(offered.begin(), offered.end(), type));
  }

  // The converted messages whose "type" is `type`.
  std::vector<const platform::ScriptMessage*> postedOfType(const std::string& type) const {
    std::vector<const platform::ScriptMessage*> found;
    for (const auto& message : posted) {
      const auto* value = message.body.member("type");
      if (value && value->get<std::string>() && *value->get<std::string>() == type) {
        found.push_back(&message);
      }
    }
    return found;
  }

 private:
  std::shared_ptr<CaptureSDKRunner> runner_;
  bool engineTakes_ = false;
};

class BridgePageFixture : public ::testing::Test {
 protected:
  void SetUp() override { service.start(); }

  void TearDown() override {
    view.reset();
    // Let the engine's last callbacks run before the service goes.
    platform::MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(10));
  }

  std::string bridgePage(const std::string& query = "") const {
    return service.baseURL() + kBridgePagePath + query;
  }

  struct Switches {
    std::optional<bool> setAriaLabelToDataQa;
    std::optional<platform::URL> videoUrlForDocumentCaptureTests;
  };

  // Builds the runner's web context for the page and starts loading it.
  void open(const std::string& address, Switches switches = {},
            const WebViewConfigurationParameters& parameters = classicParameters()) {
    auto engine =
        std::make_shared<WebViewScriptEngine>(logger, std::make_shared<CaptureSDKScriptBuilder>());
    runner = CaptureSDKRunner::make(
        logger, std::make_shared<CaptureSDKRequestBuilder>(logger, address), provider,
        switches.setAriaLabelToDataQa, switches.videoUrlForDocumentCaptureTests, engine);
    runner->setDelegate(delegate);
    auto context = runner->buildWebContext(parameters);
    ASSERT_TRUE(context);
    forwarder = std::make_shared<BridgeViewForwarder>(runner);
    view = platform::WebView::make(context->configuration);
    view->setDelegate(forwarder);
    view->load(context->request);
  }

  void openAndAwaitBootstrap(const std::string& address, Switches switches = {}) {
    open(address, switches);
    ASSERT_TRUE(waitFor([&] { return delegate->first("didFinishBootstrapping") != nullptr; }));
  }

  static bool waitFor(const std::function<bool()>& predicate) {
    return platform::MainQueue::runUntil(predicate, kBridgePageGuard);
  }

  // The script's value in the page's main frame (none for undefined).
  std::optional<platform::ScriptValue> evaluate(const std::string& script) {
    std::optional<platform::WebView::EvaluationResult> result;
    view->evaluateJavaScript(script, [&](platform::WebView::EvaluationResult outcome) {
      result.emplace(std::move(outcome));
    });
    EXPECT_TRUE(waitFor([&] { return result.has_value(); }));
    if (!result) return std::nullopt;
    if (const auto* error = std::get_if<platform::WebEngineError>(&*result)) {
      ADD_FAILURE() << script << ": " << error->what();
      return std::nullopt;
    }
    return std::get<std::optional<platform::ScriptValue>>(*result);
  }

  // Evaluates the script until its value is set (not undefined or null).
  std::optional<platform::ScriptValue> evaluateUntilSet(const std::string& script) {
    const auto deadline = std::chrono::steady_clock::now() + kBridgePageGuard;
    while (std::chrono::steady_clock::now() < deadline) {
      auto value = evaluate(script);
      if (value && !value->isNull()) return value;
      platform::MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(20));
    }
    ADD_FAILURE() << "never set: " << script;
    return std::nullopt;
  }

  sandbox::SandboxService service;
  std::shared_ptr<BridgeErrorRecorder> logger = std::make_shared<BridgeErrorRecorder>();
  std::shared_ptr<CaptureSDKConfigProvider> provider = runnerConfigProvider(logger);
  std::shared_ptr<RecordingRunnerDelegate> delegate = std::make_shared<RecordingRunnerDelegate>();
  std::shared_ptr<CaptureSDKRunner> runner;
  std::shared_ptr<BridgeViewForwarder> forwarder;
  std::unique_ptr<platform::WebView> view;
};

}  // namespace core::bridge_testing
