#pragma once
// Shared pieces of the runtime tests: a tracker that keeps what it is told,
// the kit's translation source over its bundled English texts (and one whose
// sources fail), instructions, and a way to run a blocking call on a thread
// of its own while the test pumps the main queue.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "Core/analytics/tests/recording_tracker.h"
#include "Core/configuration/bundle_locator.h"
#include "Core/configuration/i18n.h"
#include "Core/configuration/local_translation_provider.h"
#include "Core/configuration/supported_corvane_locales_provider.h"
#include "Core/configuration/tests/configuration_test_support.h"
#include "Core/foundation/execution_result.h"
#include "Core/runtime/instruction.h"
#include "analytics-events/tests/event_json.h"
#include "platform/dispatch/main_queue.h"

namespace core::testing {

// Generous: only a hang reaches it.
inline constexpr std::chrono::seconds kRuntimePatience{10};

// The kit's translation source in English over its bundled texts.
inline std::shared_ptr<I18N> bundledEnglishI18N() {
  return std::make_shared<I18N>(
      std::vector<std::shared_ptr<TranslationProviderFactory>>{
          std::make_shared<LocalTranslationProviderFactory>(std::make_shared<BundleLocator>())},
      std::make_shared<SupportedCorvaneLocalesProvider>(
          CorvaneLocale("en_US"), CorvaneLocale("en"), defaultSDKLocale(),
          std::make_shared<FixedPreferredLocalizations>(std::vector<std::string>{}),
          std::vector<CorvaneLocale>{}),
      defaultSDKLocale());
}

// A translation source whose every module fails to load.
inline std::shared_ptr<I18N> failingI18N() {
  return std::make_shared<I18N>(
      std::vector<std::shared_ptr<TranslationProviderFactory>>{
          std::make_shared<ScriptedTranslationFactory>(
              std::map<std::string, std::map<std::string, std::string>>{{"en", {}}}, true)},
      std::make_shared<SupportedCorvaneLocalesProvider>(
          CorvaneLocale("en_US"), CorvaneLocale("en"), defaultSDKLocale(),
          std::make_shared<FixedPreferredLocalizations>(std::vector<std::string>{}),
          std::vector<CorvaneLocale>{}),
      defaultSDKLocale());
}

// A hosted-module instruction of the capture module with the given name.
inline Instruction instructionFor(const std::string& module,
                                  JSON configuration = JSON::emptyObject(),
                                  Instruction::InputProvider input = nullptr) {
  return Instruction(module + "-step", std::nullopt, std::move(configuration), std::move(input),
                     portica::Module::hosted(module, "1"), WebBridgeVersion::manuallyMapped);
}

// A blocking call on a thread of its own; the test pumps the main queue
// until it has returned.
template <class T>
class Background {
 public:
  explicit Background(std::function<T(std::stop_token)> body)
      : thread_([this, body = std::move(body)](std::stop_token stopToken) {
          std::optional<T> value;
          std::exception_ptr error;
          try {
            value.emplace(body(stopToken));
          } catch (...) {
            error = std::current_exception();
          }
          std::lock_guard lock(mutex_);
          value_ = std::move(value);
          error_ = error;
          done_ = true;
        }) {}
  ~Background() {
    thread_.request_stop();
    // The body may wait for the main queue before it sees the stop.
    platform::MainQueue::runUntil([this] { return done(); }, kRuntimePatience);
  }

  bool done() const {
    std::lock_guard lock(mutex_);
    return done_;
  }
  void requestStop() { thread_.request_stop(); }
  // Pumps the main queue until the call returned; false when it did not.
  bool finish() {
    return platform::MainQueue::runUntil([this] { return done(); }, kRuntimePatience);
  }
  // The value, or what the call threw rethrown.
  T get() {
    EXPECT_TRUE(finish()) << "the call did not return";
    std::lock_guard lock(mutex_);
    if (error_) std::rethrow_exception(error_);
    return *value_;
  }

 private:
  mutable std::mutex mutex_;
  bool done_ = false;
  std::optional<T> value_;
  std::exception_ptr error_;
  std::jthread thread_;
};

// The result's case for comparisons: "exit(userExit)", "skip", "data {...}",
// "unsupported {...}" (JSON written with sorted keys).
inline std::string describeResult(const ExecutionResult& result) {
  if (const auto* exit = std::get_if<ExecutionResult::Exit>(&result.value)) {
    switch (exit->reason) {
      case ExecutionResult::ExitReason::userExit:
        return "exit(userExit)";
      case ExecutionResult::ExitReason::consentDenied:
        return "exit(consentDenied)";
      case ExecutionResult::ExitReason::requiredNfcNotCompleted:
        return "exit(requiredNfcNotCompleted)";
    }
  }
  if (std::holds_alternative<ExecutionResult::Skip>(result.value)) return "skip";
  const auto& output = std::get<ExecutionResult::Output>(result.value);
  if (const auto* data = std::get_if<ExecutionResult::Output::Data>(&output.value)) {
    return "data " + textOf(data->data);
  }
  return "unsupported " + textOf(std::get<ExecutionResult::Output::Unsupported>(output.value).data);
}

}  // namespace core::testing
