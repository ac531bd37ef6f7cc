#pragma once
// A native module for the runtime tests, derived from the kit's base class:
// it notes every call it receives and follows a script (run or not, fail its
// prefetch, show a root view, act before and when its run starts).

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "Core/runtime/sdk_capture_module.h"
#include "platform/coding/coding_fields.h"
#include "platform/dispatch/main_queue.h"

namespace core::testing {

struct ProbeConfiguration {
  std::optional<std::string> title;
  static constexpr auto codingFields() {
    return std::tuple{platform::field("title", &ProbeConfiguration::title)};
  }
};

struct ProbeInput {
  std::optional<std::string> captureMode;
  std::optional<bool> retry;
  static constexpr auto codingFields() {
    return std::tuple{platform::field("captureMode", &ProbeInput::captureMode),
                      platform::field("retry", &ProbeInput::retry)};
  }
};

class ScriptedNativeModule : public SDKCaptureModule<ProbeConfiguration, ProbeInput> {
 public:
  using Base = SDKCaptureModule<ProbeConfiguration, ProbeInput>;
  using Base::analyticsTracker;
  using Base::commonTranslations;
  using Base::configuration;
  using Base::continuation;
  using Base::displayedLocale;
  using Base::input;
  using Base::instruction;
  using Base::mapInput;
  using Base::mapOutput;
  using Base::moduleTranslations;
  using Base::navigationMiddleware;
  using Base::onMedia;

  // The script; set before the module runs.
  bool runs = true;
  std::optional<std::string> prefetchFailure;
  // Runs inside prefetch, before the texts are loaded.
  std::function<void(std::stop_token)> duringPrefetch;
  std::function<RootView()> root;
  // Called on the caller's thread as start() begins, before the box is stored.
  std::function<void(std::stop_token)> beforeStart;
  // Called on the main queue once start() has stored its box.
  std::function<void(Continuation&)> whenStarted;

  void bootstrap(const Instruction& instruction,
                 std::shared_ptr<NavigationMiddlewareProtocol> navigationMiddleware,
                 std::shared_ptr<I18NProtocol> i18n, OnMedia onMedia) override {
    note(platform::MainQueue::isMainThread() ? "bootstrap" : "bootstrap off the main thread");
    Base::bootstrap(instruction, std::move(navigationMiddleware), std::move(i18n),
                    std::move(onMedia));
  }
  void prefetch(const Instruction& instruction,
                const std::optional<std::string>& overriddenTranslationsModuleName,
                std::stop_token stopToken) override {
    note("prefetch");
    if (duringPrefetch) duringPrefetch(stopToken);
    if (prefetchFailure) throw std::runtime_error(*prefetchFailure);
    Base::prefetch(instruction, overriddenTranslationsModuleName, std::move(stopToken));
  }
  using Base::prefetch;
  bool shouldRun(std::stop_token) override {
    note("shouldRun");
    return runs;
  }
  RootView rootView() override {
    note(platform::MainQueue::isMainThread() ? "rootView" : "rootView off the main thread");
    return root ? root() : RootView::headless();
  }
  ExecutionResult start(const JSON& input, ContinuationSetup setup,
                        std::stop_token stopToken) override {
    note("start");
    if (beforeStart) beforeStart(stopToken);
    return Base::start(
        input,
        [this, setup = std::move(setup)](Continuation& box) {
          if (setup) setup(box);
          if (whenStarted) whenStarted(box);
        },
        std::move(stopToken));
  }
  using Base::start;
  void cleanup() override { note("cleanup"); }

  void note(const std::string& call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(call);
  }
  std::vector<std::string> calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  bool received(const std::string& call) const {
    const auto all = calls();
    return std::find(all.begin(), all.end(), call) != all.end();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
};

}  // namespace core::testing
