#pragma once
// What every native capture module shares, whatever its configuration and
// input types: it keeps what the executor hands over for a step, loads the
// module's and the common texts, puts the module's root view in place, waits
// for the module's result and asks before the user leaves. Derive from
// SDKCaptureModule (or ReduxSDKCaptureModule), made with std::make_shared:
// the exit alert refers to the module weakly.
//
// A module ends its step by resuming continuation() from any thread; only the
// first resume counts.

#include <any>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

#include "Core/configuration/corvane_locale.h"
#include "Core/configuration/module_translations.h"
#include "Core/foundation/json_mapping.h"
#include "Core/runtime/sdk_capture_module_error.h"
#include "Core/runtime/sdk_capture_module_protocol.h"
#include "platform/coding/json_decoder.h"
#include "platform/coding/json_encoder.h"
#include "platform/runtime/object_runtime.h"
#include "translation-keys/common_translations.h"

namespace core {

class TranslationsPrefetcher;

class SDKCaptureModuleBase : public platform::RuntimeObject,
                             public SDKCaptureModuleProtocol,
                             public std::enable_shared_from_this<SDKCaptureModuleBase> {
 public:
  using Continuation = AtomicContinuation<ExecutionResult>;

  SDKCaptureModuleBase() = default;

  // Stores the instruction, middleware, translation source and media
  // callback, replacing earlier ones.
  void bootstrap(const Instruction& instruction,
                 std::shared_ptr<NavigationMiddlewareProtocol> navigationMiddleware,
                 std::shared_ptr<I18NProtocol> i18n, OnMedia onMedia) override;
  // Loads the texts of `overriddenTranslationsModuleName`, else of the
  // instruction's module, then the common texts; a failure is thrown and
  // keeps the texts loaded before.
  void prefetch(const Instruction& instruction,
                const std::optional<std::string>& overriddenTranslationsModuleName,
                std::stop_token stopToken) override;
  using SDKCaptureModuleProtocol::prefetch;
  void setAnalyticsTracker(std::shared_ptr<const AnalyticsTrackerProtocol> tracker) override;
  // Afterwards the middleware, the media callback, the translation source
  // and the loaded texts are gone (texts answer with their keys) and the
  // tracker drops every event. What stays: the instruction (configuration
  // and input still answer) and the continuation box, already resumed, so
  // a late resume does nothing.
  void releaseStep(const NavigationMiddlewareProtocol& navigationMiddleware) override;
  bool shouldRun(std::stop_token stopToken) override;
  RootView rootView() override;
  // Sets the middleware's exit label and shows rootView() (the derived one).
  void setRootView() final;
  // Stores a new continuation box, lets `additionalContinuationSetup` see it
  // and waits until it is resumed. An exit confirmed since the last bootstrap
  // while no box was waiting ends it at once with exit(userExit).
  ExecutionResult start(const JSON& input, ContinuationSetup additionalContinuationSetup,
                        std::stop_token stopToken) override;
  using SDKCaptureModuleProtocol::start;
  void cleanup() override;
  // Shows the exit confirmation through the navigation middleware; its
  // buttons act only while that step lasts. After the step it is logged and
  // does nothing.
  void onExit() final;

 protected:
  // What the executor handed over; empty before the first bootstrap and
  // once its executor is done (releaseStep).
  std::shared_ptr<Continuation> continuation() const;
  std::shared_ptr<NavigationMiddlewareProtocol> navigationMiddleware() const;
  std::optional<Instruction> instruction() const;
  OnMedia onMedia() const;

  // The texts of the last successful prefetch; without one every text is
  // its own key, so that screens and the exit alert still work.
  std::shared_ptr<lingoset::CommonTranslations> commonTranslations() const;
  std::shared_ptr<ModuleTranslations> moduleTranslations() const;
  // The run's analytics tracker; before the executor hands one over, one
  // that drops every event.
  std::shared_ptr<const AnalyticsTrackerProtocol> analyticsTracker() const;
  CorvaneLocale displayedLocale(std::stop_token stopToken) const;

  // The instruction's configuration and input as JSON ({} for an input that
  // is absent or null). Calling them before bootstrap stops the process.
  JSON configurationJSON() const;
  JSON inputJSON() const;

  // A JSON value held in `value` decoded with default coders (keys as they
  // are); anything else is invalidModuleInput.
  template <class T>
  static T mapInput(const std::any& value) {
    const auto* json = std::any_cast<JSON>(&value);
    if (json == nullptr) throw SDKCaptureModuleError::invalidModuleInput();
    return mapToCodable<T>(*json, platform::JSONEncoder(), platform::JSONDecoder());
  }
  // The value as a JSON value, through default coders.
  template <class T>
  static std::any mapOutput(const T& value) {
    return mapToJSON(value, platform::JSONEncoder(), platform::JSONDecoder());
  }

 private:
  // Stops the process when `operation` comes before the first bootstrap.
  void requireBootstrap(const char* operation) const;
  std::shared_ptr<I18NProtocol> i18n() const;
  void confirmExit();

  // Modules read these from any thread.
  mutable std::mutex mutex_;
  std::shared_ptr<Continuation> continuation_;
  std::shared_ptr<NavigationMiddlewareProtocol> navigationMiddleware_;
  std::optional<Instruction> instruction_;
  std::shared_ptr<I18NProtocol> i18n_;
  std::shared_ptr<TranslationsPrefetcher> translationsPrefetcher_;
  OnMedia onMedia_;
  std::shared_ptr<const AnalyticsTrackerProtocol> analyticsTracker_;
  // An exit confirmed while no start was waiting.
  bool exitPending_ = false;
};

}  // namespace core
