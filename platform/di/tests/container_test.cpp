/*
 * Exercises resolution, caching, resets, registrations, concurrent builds and failures through
 * small containers. The fixture gives each test a new manager, and since caches and registrations
 * live there, the process-wide scope objects carry nothing from one test to the next. Build
 * counts, serials and pointer equality tell a cached value from a new one, while the source string
 * tells which closure made it. The threaded tests line their threads up with latches or pause a
 * build halfway, so that the interleaving they need does come about.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <latch>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/di/di.h"
#include "platform/dispatch/continuation.h"
#include "tests/support/row_name.h"

namespace platform::di {
namespace {

using namespace std::chrono_literals;

// A strong scope that is not the singleton one, so a test can reset it alone. It is static because
// the cache tells scopes apart by address.
const Scope& flow() {
  static const Scope scope("flow", Scope::Caching::strong);
  return scope;
}

struct Service {
  // The build number, the argument or a fixed value, depending on the closure that made the
  // object.
  int serial;
  std::string source;
};
using ServicePtr = std::shared_ptr<Service>;

// A container whose factories count what they build.
class TestContainer : public Container {
 public:
  // The factories capture the counter itself and not the container, so their closures stay valid
  // after the container is gone. A test may pass in a counter of its own to share it with a
  // closure it registers.
  explicit TestContainer(
      std::shared_ptr<ContainerManager> manager,
      std::shared_ptr<std::atomic<int>> builds = std::make_shared<std::atomic<int>>())
      : Container(std::move(manager)), builds_(std::move(builds)) {}

  Factory<ServicePtr> service(const Scope& scope) const {
    return makeFactory<ServicePtr>(
               "service",
               [builds = builds_] {
                 return std::make_shared<Service>(Service{++*builds, "default"});
               })
        .scope(scope);
  }
  Factory<ServicePtr> unscoped() const {
    return makeFactory<ServicePtr>("unscoped", [builds = builds_] {
      return std::make_shared<Service>(Service{++*builds, "default"});
    });
  }
  // Uses the key of service() on purpose: only the value type keeps the two apart.
  Factory<std::string> name() const {
    return makeFactory<std::string>("service", [] { return std::string("a string"); });
  }
  ParameterFactory<int, ServicePtr> withNumber(const Scope& scope) const {
    return makeParameterFactory<int, ServicePtr>(
               "withNumber",
               [builds = builds_](int number) {
                 // The build is counted here but does not show in the serial, which carries the
                 // argument.
                 ++*builds;
                 return std::make_shared<Service>(Service{number, "parameter"});
               })
        .scope(scope);
  }

  int builds() const { return *builds_; }

 private:
  std::shared_ptr<std::atomic<int>> builds_;
};

class ContainerTest : public ::testing::Test {
 protected:
  // Must come before the container, which is initialised from it.
  std::shared_ptr<ContainerManager> manager = std::make_shared<ContainerManager>();
  TestContainer container{manager};
};

TEST_F(ContainerTest, UniqueMakesANewValueOnEveryResolution) {
  auto first = container.service(Scope::unique())();
  auto second = container.service(Scope::unique())();
  EXPECT_NE(first, second);
  EXPECT_EQ(container.builds(), 2);
  // Without a scope the manager's default applies, and that is unique.
  EXPECT_NE(container.unscoped()(), container.unscoped()());
}

TEST_F(ContainerTest, TheDefaultScopeCanBeChanged) {
  manager->setDefaultScope(Scope::singleton());
  // Whichever operand runs first builds the value and the other finds it cached, so the count is
  // 1.
  EXPECT_EQ(container.unscoped()(), container.unscoped()());
  EXPECT_EQ(container.builds(), 1);
}

TEST_F(ContainerTest, ACachedScopeKeepsItsValueUntilReset) {
  auto first = container.service(flow())();
  EXPECT_EQ(container.service(flow())(), first);
  manager->reset(flow());
  auto afterReset = container.service(flow())();
  EXPECT_NE(afterReset, first);
  // The first build had serial 1, the cached resolution built nothing, and the one after the reset
  // counted on to 2.
  EXPECT_EQ(afterReset->serial, 2);
  EXPECT_EQ(container.builds(), 2);
}

TEST_F(ContainerTest, ResettingOneScopeLeavesOthersAndRegistrations) {
  container.name().registerClosure([] { return std::string("registered"); });
  auto singleton = container.withNumber(Scope::singleton())(1);
  auto perRun = container.service(flow())();
  manager->reset(flow());
  // The argument 2 is ignored because the value made with 1 is still cached under the singleton
  // scope.
  EXPECT_EQ(container.withNumber(Scope::singleton())(2), singleton);
  EXPECT_NE(container.service(flow())(), perRun);
  EXPECT_EQ(container.name()(), "registered");
}

TEST_F(ContainerTest, SharedLivesWhileHeldAndIsRebuiltAfterTheLastHolder) {
  auto held = container.service(Scope::shared())();
  EXPECT_EQ(container.service(Scope::shared())(), held);
  // The number is copied because keeping the pointer would keep the weak entry alive. Comparing
  // addresses later would prove little, as a new object may get the memory of the old one.
  const int serial = held->serial;
  held.reset();
  auto rebuilt = container.service(Scope::shared())();
  EXPECT_NE(rebuilt->serial, serial);
  EXPECT_EQ(container.builds(), 2);
}

TEST_F(ContainerTest, ContainersOnOneManagerShareRegistrationsCachesAndResets) {
  TestContainer other(manager);
  auto cached = container.service(flow())();
  EXPECT_EQ(other.service(flow())(), cached);
  // The scope plays no part in a registration: the closure is stored under key and type, and the
  // value cached for the key is dropped even though a holder remains.
  other.service(flow()).registerClosure([] {
    return std::make_shared<Service>(Service{0, "other"});
  });
  EXPECT_EQ(container.service(flow())()->source, "other");
  manager->reset(flow());
  EXPECT_EQ(container.service(flow())()->source, "other");  // registrations outlive resets
}

TEST_F(ContainerTest, ContainersOnSeparateManagersShareNothing) {
  TestContainer separate(std::make_shared<ContainerManager>());
  separate.service(flow()).registerClosure([] {
    return std::make_shared<Service>(Service{0, "x"});
  });
  EXPECT_EQ(container.service(flow())()->source, "default");
  // Both sides use the same scope object, yet each manager has a cache of its own.
  EXPECT_NE(separate.service(flow())(), container.service(flow())());
}

TEST_F(ContainerTest, ARegistrationIsFoundByKeyAndValueType) {
  container.service(Scope::unique()).registerClosure([] {
    return std::make_shared<Service>(Service{0, "registered"});
  });
  EXPECT_EQ(container.service(Scope::unique())()->source, "registered");
  // Same key, another value type: a factory of its own.
  EXPECT_EQ(container.name()(), "a string");
}

struct CachedScopeCase {
  std::string name;
  // Called in the test body to get the scope, so the table of cases holds only a function pointer.
  const Scope& (*scope)();
};

class CachedScopeTest : public ContainerTest,
                        public ::testing::WithParamInterface<CachedScopeCase> {};

TEST_P(CachedScopeTest, RegistrationReplacesTheFactoryAndDropsItsCachedValue) {
  const Scope& scope = GetParam().scope();
  auto before = container.service(scope)();
  container.service(scope).registerClosure([] {
    return std::make_shared<Service>(Service{100, "replacement"});
  });
  auto after = container.service(scope)();
  EXPECT_EQ(after->source, "replacement");
  // For the weak scope this holds only because `after` keeps the replacement alive between the two
  // resolutions.
  EXPECT_EQ(container.service(scope)(), after);
  // The earlier holder keeps its own object.
  EXPECT_EQ(before->source, "default");
}

TEST_P(CachedScopeTest, TwoThreadsResolvingAtOnceBuildOnce) {
  const Scope& scope = GetParam().scope();
  auto builds = std::make_shared<std::atomic<int>>();
  TestContainer racing(manager, builds);
  // Counts in the same counter that the container was given, so a build by either closure would
  // show in the total.
  racing.service(scope).registerClosure([builds] {
    ++*builds;
    std::this_thread::sleep_for(20ms);  // widens the window for a second build
    return std::make_shared<Service>(Service{*builds, "slow"});
  });
  constexpr int kThreads = 8;
  std::latch start(kThreads);
  // Sized in advance so that each thread writes a slot of its own without a lock. The stored
  // pointers also keep a weakly cached value alive for threads that arrive late.
  std::vector<ServicePtr> results(kThreads);
  {
    // The threads join when this vector leaves the block, so the results are complete before they
    // are read.
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&, i] {
        // Holds each thread until all eight have arrived, so that they reach the cache at nearly
        // the same time.
        start.arrive_and_wait();
        results[i] = racing.service(scope)();
      });
    }
  }
  EXPECT_EQ(*builds, 1);
  for (const auto& result : results) EXPECT_EQ(result, results.front());
}

INSTANTIATE_TEST_SUITE_P(Scopes, CachedScopeTest,
                         ::testing::Values(CachedScopeCase{"singleton", &Scope::singleton},
                                           CachedScopeCase{"shared", &Scope::shared},
                                           CachedScopeCase{"flow", &flow}),
                         kit::testing::RowName());

TEST_F(ContainerTest, ParameterFactoriesPassTheArgumentAndCanBeReplaced) {
  EXPECT_EQ(container.withNumber(Scope::unique())(7)->serial, 7);
  container.withNumber(Scope::unique()).registerClosure([](int number) {
    return std::make_shared<Service>(Service{number * 2, "replacement"});
  });
  auto replaced = container.withNumber(Scope::unique())(7);
  // The replacement doubles its argument, so 7 gives 14, where the default closure would give 7.
  EXPECT_EQ(replaced->serial, 14);
  EXPECT_EQ(replaced->source, "replacement");
}

TEST_F(ContainerTest, ACachedParameterFactoryKeepsItsFirstValue) {
  auto first = container.withNumber(flow())(1);
  EXPECT_EQ(container.withNumber(flow())(2), first);
  EXPECT_EQ(first->serial, 1);
  manager->reset(flow());
  // With the cache emptied the closure runs again, and this time the argument 3 gets through.
  EXPECT_EQ(container.withNumber(flow())(3)->serial, 3);
}

// A container whose scoped factories resolve one another.
class NestedContainer : public Container {
 public:
  using Container::Container;
  // These closures capture the container itself, unlike those above, so a factory must not be
  // resolved after its container is gone.
  Factory<ServicePtr> outer() const {
    return makeFactory<ServicePtr>(
               "outer",
               [this] {
                 auto inner = this->inner()();
                 auto shared = this->sharedLeaf()();
                 return std::make_shared<Service>(Service{inner->serial + shared->serial, "outer"});
               })
        .scope(flow());
  }
  Factory<ServicePtr> inner() const {
    return makeFactory<ServicePtr>(
               "inner",
               [this] {
                 return std::make_shared<Service>(Service{sharedLeaf()()->serial + 1, "inner"});
               })
        .scope(flow());
  }
  // Needed by both outer and inner. Its singleton scope differs from theirs, so one resolution
  // crosses two scopes.
  Factory<ServicePtr> sharedLeaf() const {
    return makeFactory<ServicePtr>("leaf",
                                   [] {
                                     return std::make_shared<Service>(Service{1, "leaf"});
                                   })
        .scope(Scope::singleton());
  }
};

TEST_F(ContainerTest, FactoriesMayResolveOtherScopedFactories) {
  NestedContainer nested(manager);
  // The leaf has serial 1, inner adds 1 to it for 2, and outer adds the leaf again for 3.
  EXPECT_EQ(nested.outer()()->serial, 3);
  EXPECT_EQ(nested.outer()(), nested.outer()());
}

// Even threads enter at outer and odd ones at inner, so a thread building outer may have to wait
// for an inner that another thread builds. That cannot deadlock, because the dependencies run one
// way, from outer to inner to leaf.
TEST_F(ContainerTest, NestedResolutionsOnSeveralThreadsAgree) {
  NestedContainer nested(manager);
  constexpr int kThreads = 6;
  std::latch start(kThreads);
  std::vector<ServicePtr> outers(kThreads), inners(kThreads);
  {
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&, i] {
        start.arrive_and_wait();
        if (i % 2 == 0) {
          outers[i] = nested.outer()();
        } else {
          inners[i] = nested.inner()();
        }
      });
    }
  }
  // Resolved after the threads have joined, so this reads the cached value they should all have
  // received.
  auto inner = nested.inner()();
  for (int i = 0; i < kThreads; ++i) {
    if (i % 2 == 0) {
      EXPECT_EQ(outers[i], nested.outer()());
    } else {
      EXPECT_EQ(inners[i], inner);
    }
  }
}

TEST_F(ContainerTest, AFailedBuildIsNotCachedAndCanBeRetried) {
  bool fail = true;
  // Captures the flag by reference, so the same registered closure succeeds once the test clears
  // it.
  container.service(flow()).registerClosure([&fail] {
    if (fail) throw std::runtime_error("not yet");
    return std::make_shared<Service>(Service{1, "second try"});
  });
  EXPECT_THROW(container.service(flow())(), std::runtime_error);
  fail = false;
  // Also shows that the failed build withdrew its claim: otherwise this resolution, on the same
  // thread, would be taken for a circular one.
  EXPECT_EQ(container.service(flow())()->source, "second try");
}

struct InterruptionCase {
  std::string name;
  // Runs on the test's thread while the first build is paused on another.
  std::function<void(ContainerManager&, const TestContainer&)> interrupt;
};

class InterruptedBuildTest : public ContainerTest,
                             public ::testing::WithParamInterface<InterruptionCase> {};

// A value whose build straddles a reset or a registration belongs to the past:
// its caller gets it, but it is not cached.
TEST_P(InterruptedBuildTest, AValueBuiltAcrossTheChangeIsNotCached) {
  // The build announces itself through `started` and then blocks on `proceed`, which places the
  // change between the two readings of the counters.
  Continuation<void> started;
  Continuation<void> proceed;
  std::atomic<int> builds = 0;
  container.service(flow()).registerClosure([&] {
    const int serial = ++builds;
    // Only the first build pauses. After a scope reset the same closure runs again for the fresh
    // value and must go straight through.
    if (serial == 1) {
      started.resume();
      proceed.wait();
    }
    return std::make_shared<Service>(Service{serial, "built"});
  });
  ServicePtr stale;
  std::jthread resolver([&] { stale = container.service(flow())(); });
  started.wait();
  GetParam().interrupt(*manager, container);
  // Has to come before the join, or the build would never finish and the join would wait forever.
  proceed.resume();
  resolver.join();
  EXPECT_EQ(stale->serial, 1);
  auto fresh = container.service(flow())();
  // Pointers are compared because serials may coincide: after a full reset the default closure
  // runs with the container's own counter and also gives 1. `stale` is still held, so its address
  // cannot be reused.
  EXPECT_NE(fresh, stale);
  EXPECT_EQ(container.service(flow())(), fresh);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, InterruptedBuildTest,
    ::testing::Values(
        InterruptionCase{"ScopeReset", [](ContainerManager& manager,
                                          const TestContainer&) { manager.reset(flow()); }},
        InterruptionCase{"Registration",
                         [](ContainerManager&, const TestContainer& container) {
                           // Replaces the closure while the old one is still running. The
                           // resolution under way works on its own copy and is not disturbed.
                           container.service(flow()).registerClosure([] {
                             return std::make_shared<Service>(Service{99, "replacement"});
                           });
                         }},
        InterruptionCase{"FullReset",
                         [](ContainerManager& manager, const TestContainer&) { manager.reset(); }}),
    kit::testing::RowName());

TEST_F(ContainerTest, AFullResetDropsRegistrationsAndCaches) {
  container.name().registerClosure([] { return std::string("registered"); });
  auto cached = container.service(Scope::singleton())();
  manager->reset();
  EXPECT_EQ(container.name()(), "a string");
  // Holding `cached` keeps the old object alive, so a new one at another address proves that it
  // was rebuilt.
  EXPECT_NE(container.service(Scope::singleton())(), cached);
}

using ContainerDeathTest = ContainerTest;

TEST_F(ContainerDeathTest, AFactoryThatResolvesItselfStopsTheProcess) {
  // Runs the death test by starting the test binary anew instead of continuing in a bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The inner call asks for the same key and scope on the same thread, so it meets the claim of
  // the outer one.
  container.service(flow()).registerClosure([this] { return container.service(flow())(); });
  EXPECT_DEATH(container.service(flow())(), "Circular dependency: factory service");
}

TEST_F(ContainerDeathTest, SharedScopeNeedsAnObjectValue) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The process stops at the resolution, not when the scope is set: the value type is checked as
  // the scoped build is put together.
  EXPECT_DEATH(container.name().scope(Scope::shared())(), "caches only std::shared_ptr values");
}

}  // namespace
}  // namespace platform::di
