// What a log call costs the calling thread, against an empty submission to
// the same queue: the call also runs its message, reads the clock and the
// running module, and pushes the record onto the logger's pending list,
// submitting the printing task only when none is under way; building the
// record's place, merging metadata and printing happen on the queue.
// Goal: a log call costs the caller at most three empty submissions.
//
// Two regimes, both on a concurrent queue with as many workers as the
// process-wide one:
//  - Alone: one call at a time on a drained, settled queue, as logging
//    happens in the kit (a few records per step); each call is timed by
//    itself (wall time).
//  - Burst: rounds of 1,000 calls back to back (the queue drained between
//    rounds, timing paused), where the callers contend with the workers.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "Core/analytics/default_logger.h"
#include "Core/foundation/current_module_info_provider.h"
#include "platform/dispatch/concurrent_queue.h"

namespace {

constexpr int kRound = 1000;

std::shared_ptr<platform::ConcurrentQueue> makeQueue() {
  return std::make_shared<platform::ConcurrentQueue>("bench.logs");
}

template <class Call>
void alone(benchmark::State& state, platform::ConcurrentQueue& queue, Call&& call) {
  for (auto _ : state) {
    queue.syncBarrier([] {});
    // Lets the workers the barrier woke go back to waiting.
    std::this_thread::sleep_for(std::chrono::microseconds(300));
    const auto start = std::chrono::steady_clock::now();
    call();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

template <class Call>
void burst(benchmark::State& state, platform::ConcurrentQueue& queue, Call&& call) {
  while (state.KeepRunningBatch(kRound)) {
    for (int i = 0; i < kRound; ++i) call();
    state.PauseTiming();
    queue.syncBarrier([] {});
    state.ResumeTiming();
  }
}

struct EmptySubmission {
  std::shared_ptr<platform::ConcurrentQueue> queue = makeQueue();
  void operator()() const {
    queue->async([] {});
  }
};

// The kit's printer list under a test runner: records are built and dropped.
struct LogCall {
  std::shared_ptr<platform::ConcurrentQueue> queue = makeQueue();
  core::DefaultLogger logger{core::LoggerLabel::core, std::make_shared<core::MultiLogPrinter>(),
                             queue};
  void operator()() const { logger.warning("Retrying the upload"); }
};

// With a module running, whose information is copied under its lock.
struct LogCallWithRunningModule {
  std::shared_ptr<platform::ConcurrentQueue> queue = makeQueue();
  std::shared_ptr<core::CurrentModuleInfoProvider> modules = [] {
    auto provider = std::make_shared<core::CurrentModuleInfoProvider>();
    provider->setCurrentModuleInfo(eventline::ModuleInfo(
        eventline::ModuleInfo::Source::pralix, "document", eventline::ModuleInfo::Variant::web,
        eventline::ModuleInfo::Distribution::contentDeliveryNetwork, "4.2.0", "task-7",
        std::nullopt));
    return provider;
  }();
  core::DefaultLogger logger{core::LoggerLabel::core, std::make_shared<core::MultiLogPrinter>(),
                             queue, modules};
  void operator()() const { logger.warning("Retrying the upload"); }
};

template <class Subject>
void BM_Alone(benchmark::State& state) {
  const Subject subject;
  alone(state, *subject.queue, subject);
}

template <class Subject>
void BM_Burst(benchmark::State& state) {
  const Subject subject;
  burst(state, *subject.queue, subject);
}

BENCHMARK_TEMPLATE(BM_Alone, EmptySubmission)->UseManualTime();
BENCHMARK_TEMPLATE(BM_Alone, LogCall)->UseManualTime();
BENCHMARK_TEMPLATE(BM_Alone, LogCallWithRunningModule)->UseManualTime();
BENCHMARK_TEMPLATE(BM_Burst, EmptySubmission);
BENCHMARK_TEMPLATE(BM_Burst, LogCall);
BENCHMARK_TEMPLATE(BM_Burst, LogCallWithRunningModule);

}  // namespace

BENCHMARK_MAIN();
