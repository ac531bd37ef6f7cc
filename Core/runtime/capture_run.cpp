/*
 * Drives the flow as a loop over the navigator's instruction stream. For a next element it builds
 * executors for the announced steps, queues their prefetches and then runs the current module to
 * its result; for a finish element it fetches the results and calls onComplete. Executors pass
 * from prefetchExecutors to runModule through the module executor cache, keyed by instruction id.
 * The prefetch pool uses the same ids, so a step can run its own queued prefetch when its turn
 * comes early. Errors leaving the loop end in start()'s handler, which checks for a stop first.
 */
#include "Core/runtime/capture_run.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "Core/foundation/main_queue_hop.h"
#include "Core/runtime/module_analytics.h"
#include "Core/runtime/release_on_main.h"
#include "analytics-events/flow_state_event.h"
#include "analytics-events/module_state_event.h"
#include "analytics-events/navigation_back_event.h"
#include "platform/dispatch/concurrent_queue.h"

namespace core {

using eventline::ModuleInfo;

namespace {

// Announced steps built and prefetched ahead of their turn, and the threads
// their prefetches share: a long list of remaining tasks costs no more than
// a short one.
constexpr std::size_t kPrefetchAhead = 3;
// With three steps announced, the third prefetch waits in the queue until a thread is free, or
// until prefetchIfQueued takes it.
constexpr std::size_t kPrefetchThreads = 2;

eventline::FlowStateEvent flowEvent(eventline::FlowStateEvent::State state) {
  return eventline::FlowStateEvent("FlowStateEvent", std::nullopt, false,
                                   eventline::EventType::essential, state, std::nullopt,
                                   std::nullopt);
}

void trackBackNavigation(const AnalyticsTrackerProtocol& tracker, const Instruction& instruction) {
  tracker.track(eventline::NavigationBackEvent(
      "NavigationBack", std::nullopt, true, eventline::EventType::behavioural,
      backNavigationModule(instruction.module, instruction.configuration), std::nullopt,
      std::nullopt));
}

// Removes the leftover capture media when start() ends, whichever way.
class MediaCleanup {
 public:
  // Also removes on construction, which covers media left by a run that never reached its
  // destructor.
  explicit MediaCleanup(const FilePathHelping& helper) : helper_(helper) { remove(); }
  ~MediaCleanup() { remove(); }
  MediaCleanup(const MediaCleanup&) = delete;
  MediaCleanup& operator=(const MediaCleanup&) = delete;

 private:
  void remove() const noexcept {
    // The destructor calls this, possibly while another exception unwinds the stack, so nothing
    // may escape.
    try {
      helper_.removeOrphanedCaptureMedia();
    } catch (...) {
      // What stays is removed by the next run.
    }
  }
  const FilePathHelping& helper_;
};

}  // namespace

// dependencies_ is declared before clientConfiguration_ and so is already filled when
// preInitialize() is called through it. Reordering the fields would break this.
CaptureRun::CaptureRun(Dependencies dependencies)
    : dependencies_(std::move(dependencies)),
      clientConfiguration_(dependencies_.navigator->preInitialize()),
      prefetches_(kPrefetchThreads) {}

// prefetches_ is the last field, so it is destroyed first, while the dependencies still exist.
// Weak references to the run have expired by then, so a prefetch that starts now returns at its
// first check.
CaptureRun::~CaptureRun() = default;

portica::ClientConfiguration CaptureRun::clientConfiguration() const {
  return clientConfiguration_.withLock([](const auto& configuration) { return configuration; });
}

void CaptureRun::start(std::stop_token stopToken) {
  // Declared first, so its final removal comes after the other locals of start() are gone, on a
  // return as well as on a throw.
  const MediaCleanup mediaCleanup(*dependencies_.filePathHelper);
  // Runs at once if the stop was already requested. Its destructor waits for a callback running on
  // another thread, so the captured this stays valid.
  const std::stop_callback stopPrefetches(stopToken, [this] { prefetches_.stop(); });
  auto& navigator = *dependencies_.navigator;
  try {
    auto configuration = navigator.initialize(dependencies_.sdkConfig, stopToken);
    clientConfiguration_.withLock([&](auto& stored) { stored = std::move(configuration); });
    dependencies_.analyticsTracker->track(flowEvent(eventline::FlowStateEvent::State::started));

    const auto stream = navigator.instructions(stopToken);
    while (auto element = stream.next(stopToken)) {
      if (const auto* next = std::get_if<CaptureInstruction::Next>(&element->value)) {
        auto stepController = makeStepController(next->instruction, stopToken);
        // Declared after the controller it refers to, so it is destroyed before that variable.
        const ReleaseOnMainAtScopeEnd release(stepController);
        // Must come before runModule, which blocks until the module has a result: the announced
        // steps prepare themselves in the meantime.
        prefetchExecutors(next->prefetch, stepController);
        const auto outcome = runModule(next->instruction, stopToken);
        // The integrator has had its one callback: nothing more is asked.
        if (outcome == StepOutcome::ended) return;
      } else {
        dependencies_.analyticsTracker->track(
            flowEvent(eventline::FlowStateEvent::State::completed));
        const auto results = navigator.completeData(stopToken);
        const auto& onComplete = dependencies_.callbacks->onComplete();
        // There is no return here: the loop asks the stream again, and start() returns once it
        // yields no further element.
        if (!stopToken.stop_requested() && onComplete) onComplete(results);
      }
    }
  } catch (...) {
    // A stop can surface as an exception from a wait; it ends the run here without an event or a
    // callback.
    if (stopToken.stop_requested()) return;
    endWithFailure(std::current_exception(), stopToken);
  }
}

// Runs one step from executor to result. An announced step normally finds its executor and
// controller in the cache; one that was never cached, such as the first, has both made here.
CaptureRun::StepOutcome CaptureRun::runModule(const Instruction& instruction,
                                              std::stop_token stopToken) {
  std::shared_ptr<ModuleExecuting> executor;
  std::shared_ptr<CorvaneNavigationController> navigationController;
  if (auto entry = dependencies_.moduleExecutorCache->entry(instruction.id)) {
    executor = std::move(entry->executor);
    navigationController = std::move(entry->navigationController);
    // Comes before execute(), so a prefetch still waiting in the queue runs on this thread first.
    prefetchIfQueued(instruction, stopToken);
  } else {
    navigationController = makeStepController(instruction, stopToken);
    executor = dependencies_.moduleFactory->moduleExecutor(instruction, navigationController,
                                                           dependencies_.sdkConfig.moduleOverrides);
  }
  const ReleaseOnMainAtScopeEnd release(executor, navigationController);

  // Shown before execute() blocks this thread, so the module's controller is already on the root
  // screen when it starts.
  onMainQueue(stopToken, [root = dependencies_.rootContainerViewController, navigationController] {
    root->set(navigationController);
  });

  const auto variant = executor->variant() == ModuleVariant::native ? ModuleInfo::Variant::native
                                                                    : ModuleInfo::Variant::web;
  const auto moduleInfo =
      makeModuleInfo(instruction.module, variant, instruction.id, instruction.configuration);
  dependencies_.currentModuleInfoProvider->setCurrentModuleInfo(moduleInfo);
  dependencies_.analyticsTracker->track(eventline::ModuleStateEvent(
      "ModuleStateEvent", std::nullopt, false, eventline::EventType::essential,
      eventline::ModuleStateEvent::State::started, std::nullopt, std::nullopt, moduleInfo));

  // A thrown error leaves the cache entry and the module information as
  // they are: the run ends.
  const auto result = executor->execute(instruction, stopToken);
  // Once the entry is gone, a prefetch that starts late finds nothing and returns. The local
  // executor pointer is still held for the rest of this method.
  dependencies_.moduleExecutorCache->removeEntry(instruction.id);
  const auto outcome = handleResult(result, instruction.module, variant, instruction.id,
                                    instruction.configuration, stopToken);
  // Cleared only after handleResult, so events tracked while the result is handled still fall
  // within this module.
  dependencies_.currentModuleInfoProvider->setCurrentModuleInfo(std::nullopt);
  return outcome;
}

std::shared_ptr<CorvaneNavigationController> CaptureRun::makeStepController(
    const Instruction& instruction, std::stop_token stopToken) {
  // The controller keeps the pop handler, so a strong reference there would tie the run's lifetime
  // to the controller's.
  std::weak_ptr<CaptureRun> weakRun = weak_from_this();
  return onMainQueue(stopToken, [weakRun, tracker = dependencies_.analyticsTracker, instruction] {
    auto controller = std::make_shared<CorvaneNavigationController>(false);
    controller->onDidPopViewController = [weakRun, tracker, instruction] {
      if (weakRun.expired()) return;
      // Off the main thread: tracking does local work.
      platform::globalQueue()->async([weakRun, tracker, instruction] {
        // Checked again because the run may have ended between the pop and this block. The tracker
        // is captured by itself, so nothing here reaches through the run.
        if (!weakRun.expired()) trackBackNavigation(*tracker, instruction);
      });
    };
    return controller;
  });
}

// Builds and caches executors for at most the first three instructions. The limit applies before
// the cache check: of five announced steps with the first already cached, only the second and
// third are built.
void CaptureRun::prefetchExecutors(
    const std::vector<Instruction>& instructions,
    const std::shared_ptr<CorvaneNavigationController>& navigationController) {
  auto& cache = *dependencies_.moduleExecutorCache;
  std::vector<const Instruction*> uncached;
  const auto ahead = std::min(instructions.size(), kPrefetchAhead);
  for (std::size_t i = 0; i < ahead; ++i) {
    if (!cache.contains(instructions[i].id)) uncached.push_back(&instructions[i]);
  }
  for (const auto* instruction : uncached) {
    auto executor = dependencies_.moduleFactory->moduleExecutor(
        *instruction, navigationController, dependencies_.sdkConfig.moduleOverrides);
    // Must precede prefetch(): the queued work looks the entry up by id and gives up when there is
    // none.
    cache.store({std::move(executor), navigationController}, instruction->id);
    prefetch(*instruction);
  }
}

// The work captures its own copy of the instruction, because the reference points into a stream
// element that may be gone when a pool thread starts.
void CaptureRun::prefetch(const Instruction& instruction) {
  // The prefetch holds neither the run nor, after it ends, the executor:
  // both are let go where they belong.
  prefetches_.add(
      instruction.id, [weakRun = weak_from_this(), cache = dependencies_.moduleExecutorCache,
                       logger = dependencies_.logger, instruction](std::stop_token stopToken) {
        if (weakRun.expired()) return;
        auto entry = cache->entry(instruction.id);
        // Already run and removed.
        if (!entry) return;
        try {
          // A failure here is only logged. The entry stays cached, so the step still executes with
          // the same executor when its turn comes.
          entry->executor->prefetch(instruction, stopToken);
        } catch (...) {
          if (!weakRun.expired() && !stopToken.stop_requested()) {
            logger->warning([&] { return "Prefetching failed for  " + describe(instruction); });
          }
        }
        releaseOnMain(std::move(entry->executor), std::move(entry->navigationController));
      });
}

void CaptureRun::prefetchIfQueued(const Instruction& instruction, std::stop_token stopToken) {
  if (auto prefetch = prefetches_.take(instruction.id)) (*prefetch)(std::move(stopToken));
}

}  // namespace core
