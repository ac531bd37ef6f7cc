#pragma once
// A web view controller on the real engine and the real runner, loading the
// local service's bridge page, with a recording runner delegate, a recording
// logger and permissions a test sets. The engine runs on the main queue,
// which the helpers pump.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Core/web-bridge/capture_sdk_runner.h"
#include "Core/web-bridge/capture_sdk_script_builder.h"
#include "Core/web-bridge/tests/recording_runner_delegate.h"
#include "Core/web-bridge/tests/runner_test_support.h"
#include "Core/web-bridge/web_view_controller.h"
#include "Core/web-bridge/web_view_script_engine.h"
#include "platform/dispatch/main_queue.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace core::bridge_testing {

// Only a guard against a hang: each wait normally ends within a second.
constexpr std::chrono::seconds kControllerTestGuard{20};

inline const std::string kBridgePath = "/capture/bridge/4.6.0/bridge.html";

// Answers with the address and a timeout a test chooses.
class TimedRequestBuilder final : public CaptureSDKRequestBuilding {
 public:
  TimedRequestBuilder(std::string address, std::chrono::milliseconds timeout)
      : address_(std::move(address)), timeout_(timeout) {}
  platform::URLRequest request() const override {
    platform::URLRequest request(*platform::URL::fromString(address_));
    request.timeoutInterval = timeout_;
    return request;
  }

 private:
  std::string address_;
  std::chrono::milliseconds timeout_;
};

// Statuses a test sets; a request records the permission and answers as set.
class ScriptedPermissions final : public PermissionsManaging {
 public:
  std::map<Permission, PermissionAuthorisationStatus> statuses;
  bool answer = false;

  PermissionAuthorisationStatus permissionStatus(Permission permission) const override {
    const auto found = statuses.find(permission);
    return found == statuses.end() ? PermissionAuthorisationStatus::denied : found->second;
  }
  void request(Permission permission, std::function<void(bool)> onComplete) const override {
    {
      std::lock_guard lock(mutex_);
      requested_.push_back(permission);
    }
    onComplete(answer);
  }
  std::vector<Permission> requested() const {
    std::lock_guard lock(mutex_);
    return requested_;
  }

 private:
  mutable std::mutex mutex_;
  mutable std::vector<Permission> requested_;
};

class RecordingControllerDelegate final : public WebViewControllerDelegate {
 public:
  std::vector<std::string> events;
  void webViewControllerDidLoad(WebViewController&) override { events.push_back("didLoad"); }
  void webViewControllerDidFail(WebViewController&, const platform::WebEngineError&) override {
    events.push_back("didFail");
  }
};

class WebViewControllerFixture : public ::testing::Test {
 protected:
  void SetUp() override { service.start(); }
  void TearDown() override {
    controller.reset();
    runner.reset();
    // Let the engine's last callbacks run before the service goes.
    platform::MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(10));
  }

  std::string bridgeURL(const std::string& query = "") const {
    return service.baseURL() + kBridgePath + query;
  }

  // A controller for the page at `address` (none: an address that does not
  // parse); not bootstrapped yet.
  void makeController(std::optional<std::string> address,
                      std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
    std::shared_ptr<const CaptureSDKRequestBuilding> builder;
    if (address) {
      builder = std::make_shared<TimedRequestBuilder>(*address, timeout);
    } else {
      builder = std::make_shared<FixedRequestBuilder>(std::nullopt);
    }
    auto engine =
        std::make_shared<WebViewScriptEngine>(logger, std::make_shared<CaptureSDKScriptBuilder>());
    runner = CaptureSDKRunner::make(logger, builder, runnerConfigProvider(logger), std::nullopt,
                                    std::nullopt, engine);
    runner->setDelegate(runnerDelegate);
    controller = std::make_shared<WebViewController>(runner, classicParameters(), permissions,
                                                     std::nullopt, logger);
    controller->setDelegate(controllerDelegate);
  }

  // Bootstraps the controller for the bridge page and waits for the page's
  // signal and the end of its load (the signal may come first: the page
  // answers from a script that runs before the load has finished).
  void bootstrapBridgePage(const std::string& query = "") {
    makeController(bridgeURL(query));
    controller->bootstrapWebModule();
    ASSERT_TRUE(waitFor([&] {
      return runnerDelegate->first("didFinishBootstrapping") != nullptr &&
             !controllerDelegate->events.empty();
    }));
  }

  static bool waitFor(const std::function<bool()>& predicate) {
    return platform::MainQueue::runUntil(predicate, kControllerTestGuard);
  }

  // The script's result through the controller, pumping the main queue.
  std::optional<UntypedValue> evaluate(const std::string& script) {
    // Its own home: an answer after the wait gave up lands there, not on
    // this call's finished frame.
    struct Answer {
      bool done = false;
      std::optional<UntypedValue> value;
    };
    auto answer = std::make_shared<Answer>();
    controller->evaluateJavaScript(script,
                                   [answer](std::optional<UntypedValue> value, std::exception_ptr) {
                                     answer->value = std::move(value);
                                     answer->done = true;
                                   });
    EXPECT_TRUE(waitFor([&] { return answer->done; }));
    return answer->value;
  }

  // Waits until the script's result is a string, and returns it.
  std::string awaitText(const std::string& script) {
    std::string text;
    waitFor([&] {
      auto value = evaluate(script);
      const auto* string = value ? value->get<std::string>() : nullptr;
      if (string == nullptr) return false;
      text = *string;
      return true;
    });
    return text;
  }

  // The failure records of the runner delegate: "<operation> <message>".
  std::vector<std::string> failures() const {
    std::vector<std::string> found;
    for (const auto& call : runnerDelegate->calls) {
      if (call.operation != "didFailBootstrapping" && call.operation != "didError") continue;
      std::string message;
      if (call.body) {
        if (const auto* list = call.body->get<UntypedArray>(); list && !list->empty()) {
          if (const auto* members = (*list)[0].get<UntypedMap>()) {
            if (auto entry = members->find("message"); entry != members->end()) {
              if (const auto* text = entry->second.get<std::string>()) message = *text;
            }
          }
        }
      }
      found.push_back(call.operation + " " + message);
    }
    return found;
  }

  sandbox::SandboxService service;
  std::shared_ptr<BridgeLogRecorder> logger = std::make_shared<BridgeLogRecorder>();
  std::shared_ptr<RecordingRunnerDelegate> runnerDelegate =
      std::make_shared<RecordingRunnerDelegate>();
  std::shared_ptr<RecordingControllerDelegate> controllerDelegate =
      std::make_shared<RecordingControllerDelegate>();
  std::shared_ptr<ScriptedPermissions> permissions = std::make_shared<ScriptedPermissions>();
  std::shared_ptr<CaptureSDKRunner> runner;
  std::shared_ptr<WebViewController> controller;
};

}  // namespace core::bridge_testing
