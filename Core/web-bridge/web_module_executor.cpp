/*
 * Gets a module's page ready, starts the module and blocks until there is an outcome. Prefetching
 * and executing share one task: its first caller builds the controller on the main thread, waits
 * for the page's bootstrap signal and loads the common texts, while later callers wait for the
 * same result. Execution then primes the media devices, starts the module, queues the page for
 * display and waits on execution_, which the delegate calls end. mutex_ guards what the calling
 * threads share with the main thread and is not held during a wait.
 */
#include "Core/web-bridge/web_module_executor.h"

#include <utility>

#include "Core/foundation/main_queue_hop.h"
#include "Core/runtime/navigation_middleware.h"
#include "Core/runtime/web_module_executor_error.h"
#include "Core/ui/presentation/corvane_navigation_controller.h"
#include "Core/web-bridge/web_view_controller.h"
#include "platform/dispatch/cancellation_error.h"
#include "platform/dispatch/continuation.h"
#include "platform/dispatch/main_queue.h"
#include "translation-keys/common_translations.h"

namespace core {

namespace {

const char* const kCommonTranslationsModule = "common";

const portica::Module::Hosted* hostedModule(const Instruction& instruction) {
  return std::get_if<portica::Module::Hosted>(&instruction.module.value);
}

}  // namespace

WebModuleExecutor::WebModuleExecutor(
    std::shared_ptr<const Logging> logger,
    std::shared_ptr<CorvaneNavigationController> moduleNavigationController,
    WebModuleViewControllerBuilder webModuleViewControllerBuilder,
    std::optional<std::string> workflowRunID, std::optional<portica::Theme> theme,
    std::shared_ptr<I18NProtocol> i18n,
    std::shared_ptr<const AnalyticsTrackerProtocol> analyticsTracker,
    std::shared_ptr<const PermissionsManaging> permissionsManager,
    std::shared_ptr<MediaCallbackHandling> mediaCallbackHandler,
    std::shared_ptr<portica::BiometricsTokenHandler> biometricsTokenHandler,
    std::shared_ptr<SystemURLOpening> urlOpener)
    : logger_(logger),
      urlOpener_(std::move(urlOpener)),
      webModuleViewControllerBuilder_(std::move(webModuleViewControllerBuilder)),
      moduleNavigationController_(std::move(moduleNavigationController)),
      analyticsTracker_(std::move(analyticsTracker)),
      workflowRunID_(std::move(workflowRunID)),
      theme_(std::move(theme)),
      permissionsManager_(std::move(permissionsManager)),
      mediaCallbackHandler_(std::move(mediaCallbackHandler)),
      biometricsTokenHandler_(std::move(biometricsTokenHandler)),
      mediaResultBuilder_(logger),
      i18n_(std::move(i18n)),
      bootstrapCompleted_(std::make_shared<platform::Continuation<void>>()),
      execution_(std::make_shared<platform::Continuation<ExecutionResult>>()) {}

WebModuleExecutor::~WebModuleExecutor() {
  // The page's controller, the middleware and the navigation controller
  // belong to the main thread: they are let go there.
  if (!platform::MainQueue::isMainThread()) {
    // The block does nothing; its captures keep the objects until the main queue is done with it.
    // The navigation controller's member is const, so it is copied: the copy outlives the member,
    // and this executor does not drop a last reference on the wrong thread.
    platform::mainQueue()->async([controller = std::move(webViewController_),
                                  middleware = std::move(navigationMiddleware_),
                                  navigation = moduleNavigationController_] {});
  }
}

void WebModuleExecutor::prefetch(const Instruction& instruction, std::stop_token stopToken) {
  webViewController(instruction, std::move(stopToken));
}

ExecutionResult WebModuleExecutor::execute(const Instruction& instruction,
                                           std::stop_token stopToken) {
  {
    std::lock_guard lock(mutex_);
    // Set before the page is made: media messages are tagged with this ID, and one that finds none
    // is dropped with a warning.
    currentInstructionID_ = instruction.id;
  }
  const auto controller = webViewController(instruction, stopToken);
  const JSON input = instruction.input();
  if (const auto script = mediaPermissionPrimingScript()) {
    // The module starts whatever the priming gives.
    try {
      controller->evaluateJavaScript(*script, stopToken);
    } catch (...) {
    }
    // The catch also swallows an exception raised by a stop, so the stop request is read directly
    // before the module is started.
    if (stopToken.stop_requested()) throw platform::CancellationError();
  }
  onMainQueue(stopToken, [&] { controller->startModule(input); });
  // Queued without waiting, so this thread goes straight on to the wait below. The executor is
  // held weakly: if it is gone by then, no page is set as root.
  platform::mainQueue()->async([weak = weak_from_this(), controller] {
    if (const auto self = weak.lock()) {
      self->navigationMiddleware().setRootViewController(controller, false);
    }
  });
  return execution_->wait(std::move(stopToken));
}

std::shared_ptr<WebViewController> WebModuleExecutor::webViewController(
    const Instruction& instruction, std::stop_token stopToken) {
  std::shared_ptr<platform::Continuation<void>> task;
  bool first = false;
  {
    std::lock_guard lock(mutex_);
    // Whoever finds no task owns the work. If prefetch creates it and execute comes while the page
    // is loading, execute finds a task, leaves first false and only waits. The task is not
    // replaced later, so its one outcome holds for this executor's lifetime.
    if (!viewControllerTask_) {
      viewControllerTask_ = std::make_shared<platform::Continuation<void>>();
      first = true;
    }
    task = viewControllerTask_;
  }
  if (first) {
    std::shared_ptr<WebViewController> controller;
    std::exception_ptr error;
    try {
      // Runs without the lock, because the steps inside take mutex_ themselves, one of them on the
      // main thread. An exception is kept instead of thrown, so that the other callers are
      // released too.
      controller = prefetchWebViewController(instruction, stopToken);
    } catch (...) {
      error = std::current_exception();
    }
    std::vector<std::function<void(const std::shared_ptr<WebViewController>&)>> waiters;
    {
      std::lock_guard lock(mutex_);
      // The flags change and the waiters are taken under one lock. An action registered earlier is
      // in this list, a later one sees the settled flag and runs by itself, so none is run twice.
      // After a failure the list is dropped.
      viewControllerSettled_ = true;
      viewControllerFailed_ = error != nullptr;
      waiters = std::move(viewControllerWaiters_);
    }
    if (error) {
      task->resume(error);
    } else {
      task->resume();
      if (!waiters.empty()) {
        platform::mainQueue()->async([controller, waiters = std::move(waiters)] {
          for (const auto& waiter : waiters) waiter(controller);
        });
      }
    }
  }
  // The first caller waits too, on a task it has just ended, so its own failure reaches it the
  // same way as it reaches the others.
  task->wait(std::move(stopToken));
  std::lock_guard lock(mutex_);
  return webViewController_;
}

std::shared_ptr<WebViewController> WebModuleExecutor::prefetchWebViewController(
    const Instruction& instruction, std::stop_token stopToken) {
  auto controller = makeWebViewController(instruction, stopToken);
  bootstrapCompleted_->wait(stopToken);
  auto texts = i18n_->moduleTranslations(kCommonTranslationsModule, stopToken);
  auto common = lingoset::CommonTranslations::create(std::move(texts));
  // Locked only for the store: the exit handler takes mutex_ on the main thread and would stall if
  // it were held during the load.
  std::lock_guard lock(mutex_);
  commonTranslations_ = std::move(common);
  return controller;
}

std::shared_ptr<WebViewController> WebModuleExecutor::makeWebViewController(
    const Instruction& instruction, std::stop_token stopToken) {
  // Worked out on the calling thread, so an instruction that cannot be mapped throws before a
  // controller is made. The runner delegate is weak because the executor owns the controller; a
  // strong link back could keep both alive.
  const WebViewControllerParameters parameters{
      configurationParameters(instruction), {}, weak_from_this()};
  return onMainQueue(stopToken, [&] {
    auto controller = webModuleViewControllerBuilder_(parameters);
    if (!controller) {
      throw WebModuleExecutorError::bootstrapFailed("No web view controller was made");
    }
    {
      std::lock_guard lock(mutex_);
      webViewController_ = controller;
    }
    controller->bootstrapWebModule();
    // Without a web context the page never signals: the runner has told the
    // execution wait, the bootstrap wait learns it here.
    if (!controller->webView()) {
      bootstrapCompleted_->resume(std::make_exception_ptr(
          WebModuleExecutorError::bootstrapFailed("The web context could not be built")));
    }
    return controller;
  });
}

WebViewConfigurationParameters WebModuleExecutor::configurationParameters(
    const Instruction& instruction) const {
  const auto* hosted = hostedModule(instruction);
  if (instruction.webBridgeVersion == WebBridgeVersion::rawJSON) {
    if (!workflowRunID_) throw WebModuleExecutorError::workflowRunIDNotProvided();
    if (!hosted) throw WebModuleExecutorError::cannotBootstrapExternalModule();
    // Without a task definition ID the module's name takes its place: for a module "document", the
    // task carries the instruction's ID and "document".
    return {WebViewConfigurationParameters::RawJSON{
        {*workflowRunID_,
         {instruction.id, instruction.taskDefinitionId.value_or(hosted->module)},
         instruction.configuration}}};
  }
  if (!hosted) throw WebModuleExecutorError::cannotBootstrapExternalModule();
  // The instruction's ID goes along only with a task definition ID; without one, both fields stay
  // empty. The run ID is optional in this form.
  return {WebViewConfigurationParameters::ManuallyMapped{
      {hosted->module, hosted->version, instruction.configuration, instruction.taskDefinitionId,
       instruction.taskDefinitionId ? std::optional(instruction.id) : std::nullopt,
       workflowRunID_}}};
}

void WebModuleExecutor::whenViewControllerReady(
    std::function<void(const std::shared_ptr<WebViewController>&)> action) {
  std::shared_ptr<WebViewController> controller;
  {
    std::lock_guard lock(mutex_);
    if (!viewControllerTask_ || viewControllerFailed_) return;
    if (!viewControllerSettled_) {
      viewControllerWaiters_.push_back(std::move(action));
      return;
    }
    controller = webViewController_;
  }
  action(controller);
}

NavigationMiddleware& WebModuleExecutor::navigationMiddleware() {
  if (!navigationMiddleware_) {
    navigationMiddleware_ =
        std::make_shared<NavigationMiddleware>(moduleNavigationController_, theme_, false, [] {});
  }
  return *navigationMiddleware_;
}

std::optional<std::string> WebModuleExecutor::mediaPermissionPrimingScript() const {
  const bool camera = permissionsManager_->permissionStatus(Permission::camera) ==
                      PermissionAuthorisationStatus::granted;
  const bool microphone = permissionsManager_->permissionStatus(Permission::microphone) ==
                          PermissionAuthorisationStatus::granted;
  // getUserMedia rejects a request for neither device, so no script is made then. With the camera
  // granted and the microphone not, the request reads { video: true, audio: false }, which leaves
  // the ungranted device out.
  if (!camera && !microphone) return std::nullopt;
  return std::string("navigator.mediaDevices.getUserMedia({ video: ") +
         (camera ? "true" : "false") + ", audio: " + (microphone ? "true" : "false") +
         " })\n"
         "    .then((stream) => {\n"
         "        stream.getTracks().forEach(track => track.stop());\n"
         "    })\n"
         "    .catch((err) => {\n"
         "        console.error('Error accessing media devices.', err);\n"
         "    });";
}

}  // namespace core
