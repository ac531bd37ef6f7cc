// Start-up: the entry of every run. Checks and wiring on the caller's
// thread, everything that needs the network on the run's task.

#include <utility>

#include "Core/analytics/default_logger.h"
#include "Core/analytics/idv_error_conversion.h"
#include "Core/assembly/common_container.h"
#include "Core/assembly/core_container.h"
#include "Core/assembly/flow_scope.h"
#include "Core/assembly/shared_container.h"
#include "Core/assembly/start_up_checks.h"
#include "Core/assembly/start_up_task.h"
#include "Core/assembly/wrapped_callbacks.h"
#include "Core/configuration/bundle_locator.h"
#include "Core/configuration/local_translation_provider.h"
#include "Core/configuration/overridden_translation_provider.h"
#include "Core/configuration/regionless_locale_fallback_translation_provider.h"
#include "Core/configuration/sdk_configuration_repository.h"
#include "Core/foundation/sdk_error.h"
#include "Core/network/session_configuration.h"
#include "Core/runtime/public_error.h"
#include "Core/runtime/release_on_main.h"
#include "Core/runtime/root_container_view_controller.h"
#include "platform/dispatch/main_queue.h"
#include "public-api/classic_parameters.h"
#include "public-api/idv_error.h"

namespace core {

namespace {

// What the body threw, if anything. Failures are handled once the catch has
// ended, so the error is always let go through an exception_ptr, whichever
// thread (a log queue's) lets go of it last.
template <class F>
std::exception_ptr failureOf(F&& body) {
  try {
    std::forward<F>(body)();
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<platform::ui::controllers::ViewController> SharedContainer::startSDK(
    std::shared_ptr<const portica::SdkParameters> parameters,
    std::shared_ptr<const portica::Callbacks> callbacks) {
  // The run before stops first: nothing of it may run on into this one. Its
  // host hears of it once this start has returned (a run ends once: nothing
  // when it had ended already), and its screen leaves whichever presenter
  // shows it.
  startUpTask_->stopCurrent();
  if (auto earlier = currentRun_->withLock([](auto& run) { return std::exchange(run, {}); });
      earlier.callbacks) {
    tellRunLeft(std::move(earlier.callbacks));
  }
  startUpTask_->prepareThread();
  startUpTask_->setTokenAccepted(false);
  forgetEarlierRun();
  manager()->reset(flow());
  registerParameters(parameters);

  auto runLog = std::make_shared<RunLog>();
  // Without callbacks the outcome reaches nobody, but the screen still goes
  // when the run ends.
  if (!callbacks) {
    runLog->logger()->error([] { return "The SDK was started without callbacks"; });
    callbacks = std::make_shared<const portica::Callbacks>(nullptr, nullptr, nullptr);
  }
  auto rootViewController = std::make_shared<RootContainerViewController>(tokenry::TokensTheme(
      parameters ? parameters->configuration().theme : std::optional<portica::Theme>()));
  auto wrapped = wrapCallbacks(std::move(callbacks), rootViewController, runLog);
  currentRun_->withLock([&](auto& run) { run = {rootViewController, wrapped}; });
  this->callbacks().registerClosure([wrapped] { return wrapped; });

  if (auto failure = failureOf([&] { checkPresent(parameters); })) {
    handleError(std::move(failure));
    return rootViewController;
  }
  const auto& configuration = parameters->configuration();
  if (auto failure = failureOf([&] {
        SDKToken token = makeSDKToken(*parameters);
        sdkToken().registerClosure([token] { return token; });
      })) {
    handleError(std::move(failure));
    return rootViewController;
  }
  startUpTask_->setTokenAccepted(true);

  const auto& localisation = configuration.localisation;
  registerTranslationProviders(localisation && localisation->overrides ? *localisation->overrides
                                                                       : TranslationOverrides{});

  if (const auto* classic = dynamic_cast<const portica::ClassicParameters*>(parameters.get())) {
    if (auto failure = failureOf([&] { validateSteps(classic->steps()); })) {
      handleError(std::move(failure));
      return rootViewController;
    }
  }

  startUpTask_->start(
      [this, parameters, rootViewController, runLog](std::stop_token stopToken) mutable {
        // The task's thread must not be where the controller is destroyed.
        ReleaseOnMainAtScopeEnd release(rootViewController);
        runStartUp(parameters, rootViewController, runLog, stopToken);
        forgetEndedRun(stopToken);
      });
  return rootViewController;
}

void SharedContainer::forgetEndedRun(const std::stop_token& stopToken) {
  // The manager's cache would keep the ended run (its screens, executors
  // and services) until the next start. Let go of on the main queue, where
  // the next start resets it too and where its controllers belong; a run
  // started meanwhile keeps what it made.
  platform::mainQueue()->async(
      [task = std::weak_ptr<StartUpTask>(startUpTask_), manager = manager(), stopToken] {
        if (const auto current = task.lock())
          current->unlessSuperseded(stopToken, [&] { manager->reset(flow()); });
      });
}

void SharedContainer::forgetEarlierRun() {
  // The task-id store lives for the process; a container of no run reaches
  // it without the token.
  auto stores = std::make_shared<CommonContainer>(manager(), SDKToken{}, sdkParameters()(), false,
                                                  false, nullptr, nullptr);
  stores->workflowTaskIdStore()()->set(std::nullopt);
  resolvedFontName().registerClosure([] { return std::optional<std::string>(); });
}

void SharedContainer::registerParameters(
    const std::shared_ptr<const portica::SdkParameters>& parameters) {
  sdkParameters().registerClosure([parameters] { return parameters; });
  theme().registerClosure([parameters] {
    return parameters ? parameters->configuration().theme : std::optional<portica::Theme>();
  });
}

void SharedContainer::registerTranslationProviders(const TranslationOverrides& overrides) {
  auto common = commonContainer()();
  auto registry = common->translationsRegistry()();
  registry->factories.push_back(
      std::make_shared<RegionlessLocaleFallbackTranslationProviderFactory>(
          std::make_shared<OverriddenTranslationProviderFactory>(overrides)));
  registry->factories.push_back(
      std::make_shared<RegionlessLocaleFallbackTranslationProviderFactory>(
          std::make_shared<LocalTranslationProviderFactory>(std::make_shared<BundleLocator>())));
  registry->registerFactory(common->cdnTranslationProviderFactory()());
}

void SharedContainer::runStartUp(
    const std::shared_ptr<const portica::SdkParameters>& parameters,
    const std::shared_ptr<RootContainerViewController>& rootViewController,
    const std::shared_ptr<RunLog>& runLog, std::stop_token stopToken) {
  // Registrations are process-wide: a stopped run must make none, since the
  // next run may already have made its own.
  auto registerIfRunning = [&](const auto& registration) {
    return startUpTask_->whileRunning(stopToken, registration);
  };
  auto failure = failureOf([&] {
    if (stopToken.stop_requested()) return;
    auto common = commonContainer()();
    runLog->setLogger(common->logger()(LoggerLabel::core));

    JSON configuration =
        loadConfiguration(*common->sdkConfigRepository()(), common->sdkOverrides()(), stopToken);
    if (!registerIfRunning([&] {
          common->sdkConfigurationJSON().registerClosure([configuration] { return configuration; });
        })) {
      return;
    }

    common->displayedLocaleStore()()->setLocale(common->i18n()()->displayedLocale(stopToken));

    auto core = coreContainer()();
    const auto& theme = parameters->configuration().theme;
    if (core->fontRegistrationPolicy()()->shouldRegisterFonts(core->registeredModules()()) &&
        theme && theme->resources && !theme->resources->fonts.empty()) {
      auto registered =
          core->remoteFontRegistrar()()->downloadAndRegister(theme->resources->fonts, stopToken);
      if (!registered.empty()) {
        std::optional<std::string> name = registered.front().name;
        if (!registerIfRunning(
                [&] { resolvedFontName().registerClosure([name] { return name; }); }))
          return;
      }
    }

    if (stopToken.stop_requested()) return;
    core->captureRun()({parameters, rootViewController})->start(stopToken);
  });
  if (failure && !stopToken.stop_requested()) handleError(std::move(failure));
}

void SharedContainer::handleError(std::exception_ptr error) {
  // Until the run's token is accepted there is nothing to report with, and
  // an earlier run's token must not be used.
  std::shared_ptr<const Logging> logger =
      startUpTask_->tokenAccepted() ? commonContainer()()->logger()(LoggerLabel::core)
                                    : std::make_shared<DefaultLogger>(LoggerLabel::core, nullptr);
  logger->fatal(error, "SDK flow ended with an error");
  auto onError = callbacks()()->onError();
  if (!onError) return;
  // Reported on a later turn of the main queue, never inside startSDK: a
  // host may well release its entry object, or the screen it started from,
  // in onError.
  platform::mainQueue()->async(
      [onError = std::move(onError), reported = publicError(error)] { onError(reported); });
}

void SharedContainer::endRun(std::exception_ptr error) {
  startUpTask_->stopCurrent();
  handleError(std::move(error));
}

}  // namespace core
