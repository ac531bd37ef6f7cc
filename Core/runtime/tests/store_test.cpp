// The store: reduction, listeners and their subscriptions, the middleware
// chain (pass on, change, swallow, start new events, from any thread), and
// the effect middleware.

#include "Core/runtime/store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Core/runtime/effect_middleware.h"
#include "Core/runtime/tests/runtime_test_support.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

struct Tap {
  int amount;
};
struct Reset {};
struct CounterState {
  int count = 0;
  bool operator==(const CounterState&) const = default;
};
using CounterEvent = Event<Tap, Reset>;
using CounterStore = Store<CounterState, Tap, Reset>;
using Log = std::vector<std::string>;

// A user event adds its amount, and the other kind, the system Reset, sets the count to zero
// whatever it was.
void countTaps(CounterState& state, const CounterEvent& event) {
  if (const auto* tap = std::get_if<CounterEvent::User>(&event.value)) {
    state.count += tap->action.amount;
  } else {
    state.count = 0;
  }
}

// Logs "<name> <count before>" and passes the event on unchanged.
CounterStore::Middleware passing(std::shared_ptr<Log> log, std::string name) {
  // Log and name are captured by value because the returned function outlives this call. The count
  // is read ahead of next(), so it is the one from before the reducer.
  return [log, name](const CounterEvent& event, const CounterStore::GetState& getState,
                     const CounterStore::Dispatch&, const CounterStore::Next& next) {
    log->push_back(name + " " + std::to_string(getState().count));
    next(event);
  };
}

// One chain of middlewares and what a single Tap{2}, sent to a store starting at zero, must leave
// behind. The chain is made by a function because its middlewares write to a log that the test
// body creates later than the row.
struct MiddlewareRow {
  std::string name;
  // Made for the row's log.
  std::function<std::vector<CounterStore::Middleware>(std::shared_ptr<Log>)> middlewares;
  int expectedCount;
  Log expectedLog;  // middleware entries, then "listener <count>" per call
};

class StoreMiddlewareTest : public ::testing::TestWithParam<MiddlewareRow> {};

TEST_P(StoreMiddlewareTest, ShapesWhatReachesTheReducerAndTheListeners) {
  const auto& row = GetParam();
  auto log = std::make_shared<Log>();
  auto store =
      createStore<CounterState, Tap, Reset>(CounterState{}, countTaps, row.middlewares(log));
  // The subscription is kept in a local, since letting go of it ends the listening.
  const auto subscription = store->subscribe([log](const CounterState& state) {
    log->push_back("listener " + std::to_string(state.count));
  });
  ASSERT_EQ(*log, Log{"listener 0"}) << "told at once, before any event";
  // Drops the entry made at subscription, so the rows list just what the dispatch causes.
  log->clear();

  store->dispatch(CounterEvent::user(Tap{2}));

  EXPECT_EQ(store->state().count, row.expectedCount);
  EXPECT_EQ(*log, row.expectedLog);
}

INSTANTIATE_TEST_SUITE_P(
    Chains, StoreMiddlewareTest,
    ::testing::Values(
        MiddlewareRow{"NoMiddlewareReducesThenTellsTheListener",
                      [](auto) { return std::vector<CounterStore::Middleware>{}; },
                      2,
                      {"listener 2"}},
        MiddlewareRow{"MiddlewaresRunInOrderBeforeTheReducer",
                      [](auto log) {
                        // Both log 0: the reducer runs after the last middleware has called
                        // next().
                        return std::vector{passing(log, "first"), passing(log, "second")};
                      },
                      2,
                      {"first 0", "second 0", "listener 2"}},
        MiddlewareRow{"AMiddlewareWithoutNextSwallowsTheEvent",
                      [](auto log) {
                        // Without a next() neither "never", the reducer nor the listener is
                        // reached, so the count stays 0.
                        return std::vector<CounterStore::Middleware>{
                            [log](const CounterEvent&, const CounterStore::GetState&,
                                  const CounterStore::Dispatch&,
                                  const CounterStore::Next&) { log->push_back("swallowed"); },
                            passing(log, "never")};
                      },
                      0,
                      {"swallowed"}},
        MiddlewareRow{"AMiddlewareMayPassOnAnotherEvent",
                      [](auto log) {
                        return std::vector<CounterStore::Middleware>{
                            [](const CounterEvent&, const CounterStore::GetState&,
                               const CounterStore::Dispatch&, const CounterStore::Next& next) {
                              // Tap{10} takes the place of the dispatched Tap{2}. The second
                              // middleware still sees 0, and the reducer then adds 10.
                              next(CounterEvent::user(Tap{10}));
                            },
                            passing(log, "second")};
                      },
                      10,
                      {"second 0", "listener 10"}},
        MiddlewareRow{"ADispatchOnTheMainThreadRunsWholeBeforeTheOuterEventGoesOn",
                      [](auto log) {
                        // The tap logs "saw 0" and dispatches a Reset, which goes through this
                        // same middleware ("saw 0" again), the reducer and the listener ("listener
                        // 0") before dispatch() returns. Then come "after reset 0" and the tap's
                        // own next(), which gives 2.
                        return std::vector<CounterStore::Middleware>{
                            [log](const CounterEvent& event, const CounterStore::GetState& getState,
                                  const CounterStore::Dispatch& dispatch,
                                  const CounterStore::Next& next) {
                              log->push_back("saw " + std::to_string(getState().count));
                              // Without this condition the Reset would dispatch another Reset, and
                              // so on without end.
                              if (std::holds_alternative<CounterEvent::User>(event.value)) {
                                dispatch(CounterEvent::system(Reset{}));
                                log->push_back("after reset " + std::to_string(getState().count));
                              }
                              next(event);
                            }};
                      },
                      2,
                      {"saw 0", "saw 0", "listener 0", "after reset 0", "listener 2"}}),
    kit::testing::RowName());

TEST(StoreDispatchTest,
     ADispatchFromABackgroundThreadRunsLaterOnTheMainQueueThroughEveryMiddleware) {
  auto log = std::make_shared<Log>();
  // Declared outside the middleware that fills it, so the test can join the thread; destroying a
  // joinable std::thread ends the process.
  std::vector<std::thread> threads;
  auto store = createStore<CounterState, Tap, Reset>(
      CounterState{}, countTaps,
      {[log, &threads](const CounterEvent& event, const CounterStore::GetState&,
                       const CounterStore::Dispatch& dispatch, const CounterStore::Next& next) {
         const bool user = std::holds_alternative<CounterEvent::User>(event.value);
         log->push_back(user ? "first tap" : "first reset");
         // Just the tap starts a thread; the reset it sends passes here too and must not start
         // another.
         if (user) {
           // The dispatch function is captured by copy, as the thread may run after this call and
           // its reference parameters are gone.
           threads.emplace_back([dispatch] {
             EXPECT_FALSE(platform::MainQueue::isMainThread());
             dispatch(CounterEvent::system(Reset{}));
           });
         }
         next(event);
       },
       passing(log, "second")});
  std::vector<CounterState> told;
  const auto subscription = store->subscribe([&told](const CounterState& state) {
    EXPECT_TRUE(platform::MainQueue::isMainThread());
    told.push_back(state);
  });

  store->dispatch(CounterEvent::user(Tap{3}));
  // After the join the background dispatch() has certainly returned, so a count still at 3 shows
  // that it queued its event and did not reduce it there.
  threads.front().join();
  EXPECT_EQ(store->state().count, 3) << "the background event waits for the main queue";

  // Three calls are expected: 0 at subscription, 3 after the tap, 0 after the reset.
  ASSERT_TRUE(
      platform::MainQueue::runUntil([&] { return told.size() == 3; }, testing::kRuntimePatience));
  EXPECT_EQ(store->state().count, 0);
  // "second 3" shows the reset going through the whole chain and meeting the state the tap left.
  EXPECT_EQ(*log, (Log{"first tap", "second 0", "first reset", "second 3"}));
  EXPECT_EQ(told, (std::vector<CounterState>{{0}, {3}, {0}}));
}

TEST(StoreDispatchTest, EventsReachingTheChainAfterTheStoreIsGoneAreDropped) {
  CounterStore::Dispatch kept;
  int reductions = 0;
  {
    auto store = createStore<CounterState, Tap, Reset>(
        CounterState{}, [&](CounterState&, const CounterEvent&) { ++reductions; },
        {[&kept](const CounterEvent& event, const CounterStore::GetState&,
                 const CounterStore::Dispatch& dispatch, const CounterStore::Next& next) {
          // Copies the dispatch function out, so it outlives the store that handed it over.
          kept = dispatch;
          next(event);
        }});
    store->dispatch(CounterEvent::user(Tap{1}));
  }
  // Must neither crash nor reduce: the count of 1 comes from the event sent while the store
  // existed.
  kept(CounterEvent::user(Tap{1}));
  EXPECT_EQ(reductions, 1);
}

TEST(StoreSubscriptionTest, DisposingTwiceRemovesTheListenerOnce) {
  auto store = createStore<CounterState, Tap, Reset>(CounterState{}, countTaps, {});
  int calls = 0;
  int otherCalls = 0;
  const auto subscription = store->subscribe([&](const CounterState&) { ++calls; });
  const auto other = store->subscribe([&](const CounterState&) { ++otherCalls; });
  subscription->dispose();
  // The second call must find nothing left to remove; taking out a neighbour instead would leave
  // otherCalls at 1, not at its 2 (subscription and tap).
  subscription->dispose();
  store->dispatch(CounterEvent::user(Tap{1}));
  EXPECT_EQ(calls, 1) << "only the call at subscription";
  EXPECT_EQ(otherCalls, 2) << "the other listener stays";
}

TEST(StoreSubscriptionTest, ReleasingTheSubscriptionKeepsOnlyTheFirstCall) {
  auto store = createStore<CounterState, Tap, Reset>(CounterState{}, countTaps, {});
  int calls = 0;
  // The returned subscription is discarded and destroyed at the end of this statement, after the
  // listener's first call, so the tap below no longer reaches it.
  store->subscribe([&](const CounterState&) { ++calls; });
  store->dispatch(CounterEvent::user(Tap{1}));
  EXPECT_EQ(calls, 1);
}

TEST(StoreSubscriptionTest, DisposingAfterTheStoreIsGoneDoesNothing) {
  auto store = createStore<CounterState, Tap, Reset>(CounterState{}, countTaps, {});
  const auto subscription = store->subscribe([](const CounterState&) {});
  store.reset();
  subscription->dispose();
  // dispose() also lets go of its callback, here with no store left to unsubscribe from.
  EXPECT_FALSE(subscription->onDispose);
}

TEST(EffectMiddlewareTest, NoneReturnsAtOnceAndRunReturnsWhenItsWorkEnded) {
  EffectMiddleware effects;
  effects.run(EffectWork::none(), {});

  // Two works in progress at once: each waits for the other to have begun
  // (the deadline only ends a hang).
  std::atomic<int> begun = 0;
  // Both runs share this one work and its counter, which is atomic because two threads raise and
  // poll it. The first to begin spins until the second raises it to 2.
  const auto work = EffectWork::run([&](std::stop_token) {
    ++begun;
    const auto deadline = std::chrono::steady_clock::now() + testing::kRuntimePatience;
    while (begun < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  });
  // run() blocks until its work has ended, so the second run needs a thread of its own.
  std::jthread other([&] { effects.run(work, {}); });
  effects.run(work, {});
  // Joined by hand so that the counter is read after both works are over.
  other.join();
  EXPECT_EQ(begun, 2);
}

}  // namespace
}  // namespace core
