/*
 * Carries a native module through its steps. After bootstrap has stored the step's objects,
 * prefetch builds the translations, setRootView puts up the first screen and start blocks until
 * its continuation is resumed or the wait is stopped; releaseStep then lets the step's objects go.
 * A user exit runs from onExit through an alert to confirmExit, which resumes the box that start
 * published or leaves a flag for the next start. The shared fields are guarded by mutex_, and the
 * getters return copies taken under it.
 */
#include "Core/runtime/sdk_capture_module_base.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Core/analytics/analytics_tracker_protocol.h"
#include "Core/configuration/i18n.h"
#include "Core/foundation/main_queue_hop.h"
#include "Core/runtime/navigation_middleware_protocol.h"
#include "Core/runtime/translations_prefetcher.h"
#include "Core/ui/presentation/user_exit_alert.h"
#include "platform/coding/fatal_error.h"
#include "platform/dispatch/continuation.h"
#include "platform/ui/controllers/warning.h"

namespace core {

// May be called again on the same object for a later step. The analytics tracker and the
// prefetched translations are not touched here; releaseStep clears them.
void SDKCaptureModuleBase::bootstrap(
    const Instruction& instruction,
    std::shared_ptr<NavigationMiddlewareProtocol> navigationMiddleware,
    std::shared_ptr<I18NProtocol> i18n, OnMedia onMedia) {
  std::lock_guard lock(mutex_);
  i18n_ = std::move(i18n);
  navigationMiddleware_ = std::move(navigationMiddleware);
  instruction_ = instruction;
  onMedia_ = std::move(onMedia);
  // An exit of an earlier step of this object is not one of this step.
  exitPending_ = false;
}

namespace {

// Gives analyticsTracker() something to return when no tracker is set, so callers need no null
// check.
class DroppingTracker final : public AnalyticsTrackerProtocol {
 public:
  void track(const eventline::AnalyticsEvent&) const override {}
  void track(const UntypedMap&, const UntypedMap&) const override {}
};

}  // namespace

void SDKCaptureModuleBase::setAnalyticsTracker(
    std::shared_ptr<const AnalyticsTrackerProtocol> tracker) {
  std::lock_guard lock(mutex_);
  analyticsTracker_ = std::move(tracker);
}

// Acts only for the step that is still current: after a bootstrap with middleware A and another
// with B, releaseStep(A) finds B stored and changes nothing. The instruction stays, so
// requireBootstrap still passes after a release.
void SDKCaptureModuleBase::releaseStep(const NavigationMiddlewareProtocol& navigationMiddleware) {
  std::shared_ptr<NavigationMiddlewareProtocol> middleware;
  OnMedia media;
  std::shared_ptr<const AnalyticsTrackerProtocol> tracker;
  std::shared_ptr<I18NProtocol> i18n;
  std::shared_ptr<TranslationsPrefetcher> prefetcher;
  {
    std::lock_guard lock(mutex_);
    if (navigationMiddleware_.get() != &navigationMiddleware) return;
    middleware = std::move(navigationMiddleware_);
    // Set to null explicitly, since a moved-from callable such as a std::function is not
    // guaranteed to be empty, while a moved-from shared_ptr is.
    media = std::exchange(onMedia_, nullptr);
    tracker = std::move(analyticsTracker_);
    i18n = std::move(i18n_);
    prefetcher = std::move(translationsPrefetcher_);
  }
  // They go here, outside the lock: a screen that goes may still ask the
  // module for something.
}

std::shared_ptr<const AnalyticsTrackerProtocol> SDKCaptureModuleBase::analyticsTracker() const {
  {
    std::lock_guard lock(mutex_);
    if (analyticsTracker_) return analyticsTracker_;
  }
  // One instance shared by all modules; the language makes the initialisation of a local static
  // thread-safe.
  static const auto dropping = std::make_shared<const DroppingTracker>();
  return dropping;
}

void SDKCaptureModuleBase::prefetch(
    const Instruction& instruction,
    const std::optional<std::string>& overriddenTranslationsModuleName, std::stop_token stopToken) {
  requireBootstrap("prefetch");
  const auto source = i18n();
  if (!source) throw SDKCaptureModuleError::translationsNotAvailable();
  // Built before the lock is taken, so the constructor does not run under mutex_. If it throws,
  // the earlier prefetcher stays in place.
  auto prefetcher = std::make_shared<TranslationsPrefetcher>(
      *source, instruction, overriddenTranslationsModuleName, std::move(stopToken));
  std::lock_guard lock(mutex_);
  translationsPrefetcher_ = std::move(prefetcher);
}

bool SDKCaptureModuleBase::shouldRun(std::stop_token /*stopToken*/) {
  return true;
}

RootView SDKCaptureModuleBase::rootView() {
  return RootView::headless();
}

void SDKCaptureModuleBase::setRootView() {
  requireBootstrap("setRootView");
  const auto middleware = navigationMiddleware();
  middleware->setExitAccessibilityLabel(commonTranslations()->generic()->exit());
  auto root = rootView();
  // A headless root matches neither branch, so only the exit label is set and the stack is left
  // alone.
  if (auto* view = std::get_if<RootView::DeclarativeView>(&root.value)) {
    middleware->setRootView(std::move(view->view), true, view->forcingUserInterfaceStyle,
                            view->navigationBarStyle);
  } else if (auto* controller = std::get_if<RootView::ViewController>(&root.value)) {
    middleware->setRootViewController(std::move(controller->controller), true);
  }
}

// The input parameter is not used; a module reads its input through inputJSON. Each call waits on
// a continuation of its own, so a late resume of an earlier box cannot end this one.
ExecutionResult SDKCaptureModuleBase::start(const JSON& /*input*/,
                                            ContinuationSetup additionalContinuationSetup,
                                            std::stop_token stopToken) {
  auto waiter = std::make_shared<platform::Continuation<ExecutionResult>>();
  // On the main queue, where the exit confirmation runs: an exit confirmed
  // before this point is seen here, any later one finds the box.
  onMainQueue(stopToken, [&] {
    auto box = std::make_shared<Continuation>();
    // The box gets its waiter before it is published in continuation_, so whoever finds it there
    // can resume it.
    box->set(waiter);
    bool exitPending = false;
    {
      std::lock_guard lock(mutex_);
      continuation_ = box;
      // Reading the flag also clears it, so one early exit ends one start.
      exitPending = std::exchange(exitPending_, false);
    }
    // The caller's setup sees the box before a pending exit resumes it.
    if (additionalContinuationSetup) additionalContinuationSetup(*box);
    if (exitPending) box->resume(ExecutionResult::exit(ExecutionResult::ExitReason::userExit));
  });
  return waiter->wait(std::move(stopToken));
}

void SDKCaptureModuleBase::cleanup() {}

void SDKCaptureModuleBase::onExit() {
  requireBootstrap("onExit");
  const auto middleware = navigationMiddleware();
  // Since requireBootstrap checks only the instruction, which releaseStep keeps, an ended step
  // shows itself here as a null middleware.
  if (!middleware) {
    platform::ui::controllers::logWarning(
        "SDKCaptureModule: onExit came after the module's step had ended; it is ignored.");
    return;
  }
  // The alert acts only on the step it was shown in: the host keeps the
  // module, and a later step (or run) has a middleware of its own.
  const std::weak_ptr<SDKCaptureModuleBase> weak = weak_from_this();
  const std::weak_ptr<NavigationMiddlewareProtocol> step = middleware;
  // Both pointers are weak, so an open alert keeps neither the module nor the step alive. If the
  // alert was shown under middleware A and the module now holds B, the comparison fails and both
  // callbacks do nothing.
  const auto stepOf = [weak, step]() -> std::shared_ptr<SDKCaptureModuleBase> {
    auto self = weak.lock();
    const auto shown = step.lock();
    if (!self || !shown || self->navigationMiddleware() != shown) return nullptr;
    return self;
  };
  auto alert = makeForUserExit(
      *commonTranslations(),
      [stepOf] {
        if (const auto self = stepOf()) self->navigationMiddleware()->resumeDeferredPresentation();
      },
      [stepOf] {
        if (const auto self = stepOf()) self->confirmExit();
      });
  middleware->present(std::move(alert), false, true, nullptr);
}

// Presentations are blocked first, so no new screen comes up while the exit travels back through
// start.
void SDKCaptureModuleBase::confirmExit() {
  if (const auto middleware = navigationMiddleware()) middleware->preventFurtherPresentations();
  const auto box = continuation();
  // The box may be that of an earlier start, as bootstrap does not clear it, so the result of
  // resume decides whether the exit was taken. If not, the flag makes the next start return
  // userExit, unless a bootstrap comes first and resets it.
  if (box && box->resume(ExecutionResult::exit(ExecutionResult::ExitReason::userExit))) return;
  // No start waits yet: the next one ends at once.
  std::lock_guard lock(mutex_);
  exitPending_ = true;
}

std::shared_ptr<SDKCaptureModuleBase::Continuation> SDKCaptureModuleBase::continuation() const {
  std::lock_guard lock(mutex_);
  return continuation_;
}

std::shared_ptr<NavigationMiddlewareProtocol> SDKCaptureModuleBase::navigationMiddleware() const {
  std::lock_guard lock(mutex_);
  return navigationMiddleware_;
}

std::optional<Instruction> SDKCaptureModuleBase::instruction() const {
  std::lock_guard lock(mutex_);
  return instruction_;
}

SDKCaptureModuleProtocol::OnMedia SDKCaptureModuleBase::onMedia() const {
  std::lock_guard lock(mutex_);
  return onMedia_;
}

std::shared_ptr<I18NProtocol> SDKCaptureModuleBase::i18n() const {
  std::lock_guard lock(mutex_);
  return i18n_;
}

// Without a prefetch the result is built on an empty provider list, so callers still get an
// object.
std::shared_ptr<lingoset::CommonTranslations> SDKCaptureModuleBase::commonTranslations() const {
  std::shared_ptr<ModuleTranslations> texts;
  {
    std::lock_guard lock(mutex_);
    if (translationsPrefetcher_) texts = translationsPrefetcher_->commonTranslations();
  }
  if (!texts)
    texts =
        std::make_shared<ModuleTranslations>(std::vector<std::shared_ptr<TranslationProviding>>{});
  return lingoset::CommonTranslations::create(std::move(texts));
}

std::shared_ptr<ModuleTranslations> SDKCaptureModuleBase::moduleTranslations() const {
  {
    std::lock_guard lock(mutex_);
    if (translationsPrefetcher_) return translationsPrefetcher_->moduleTranslations();
  }
  return std::make_shared<ModuleTranslations>(std::vector<std::shared_ptr<TranslationProviding>>{});
}

CorvaneLocale SDKCaptureModuleBase::displayedLocale(std::stop_token stopToken) const {
  requireBootstrap("displayedLocale");
  const auto source = i18n();
  // The step has ended (releaseStep): its run's texts are gone.
  if (!source) throw SDKCaptureModuleError::translationsNotAvailable();
  // Called on a local copy of the pointer, without the lock, so a slow lookup does not hold up the
  // other methods.
  return source->displayedLocale(std::move(stopToken));
}

JSON SDKCaptureModuleBase::configurationJSON() const {
  requireBootstrap("configuration");
  // The optional is filled here because requireBootstrap has passed and releaseStep leaves the
  // instruction in place.
  return instruction()->configuration;
}

JSON SDKCaptureModuleBase::inputJSON() const {
  requireBootstrap("input");
  JSON input = instruction()->input();
  // A null input becomes an empty object, so the decoder gets an object to read keys from.
  return input.isNull() ? JSON::emptyObject() : input;
}

// Takes mutex_ itself, so callers run it before they lock. A missing instruction is a programming
// error and ends in fatalError, not in an exception to catch.
void SDKCaptureModuleBase::requireBootstrap(const char* operation) const {
  std::lock_guard lock(mutex_);
  if (!instruction_) {
    platform::fatalError(std::string("SDKCaptureModule: ") + operation +
                         " needs the module to be bootstrapped first");
  }
}

}  // namespace core
