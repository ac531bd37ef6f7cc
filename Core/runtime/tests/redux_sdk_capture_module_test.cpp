// The reducer-driven module base: a new store from the derived module's
// state, reducer and middlewares at every bootstrap, and the process stops
// when a module leaves out what it must provide.

#include "Core/runtime/redux_sdk_capture_module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/runtime/tests/native_executor_test_support.h"

namespace core {
namespace {

using testing::instructionFor;
using testing::ProbeConfiguration;
using testing::ProbeInput;

struct Pressed {};
struct Counted {
  int to;
};
struct PressState {
  int presses = 0;
  std::vector<std::string> seen;
};
using PressEvent = Event<Pressed, Counted>;

class PressModule final
    : public ReduxSDKCaptureModule<ProbeConfiguration, ProbeInput, PressState, Pressed, Counted> {
 public:
  using ReduxSDKCaptureModule::store;
  std::vector<std::string> hooks;

 protected:
  PressState initialState() override {
    hooks.push_back("initialState");
    return PressState{};
  }
  ModuleStore::Reducer reducer() override {
    hooks.push_back("reducer");
    return [](PressState& state, const PressEvent& event) {
      if (const auto* counted = std::get_if<PressEvent::System>(&event.value)) {
        state.presses = counted->action.to;
      } else {
        ++state.presses;
      }
    };
  }
  std::vector<ModuleStore::Middleware> middlewares() override {
    hooks.push_back("middlewares");
    // System events are dropped.
    return {[](const PressEvent& event, const ModuleStore::GetState&, const ModuleStore::Dispatch&,
               const ModuleStore::Next& next) {
      if (std::holds_alternative<PressEvent::User>(event.value)) next(event);
    }};
  }
};

class OnlyInitialStateModule final
    : public ReduxSDKCaptureModule<ProbeConfiguration, ProbeInput, PressState, Pressed, Counted> {
 protected:
  PressState initialState() override { return {}; }
};

class BareModule final
    : public ReduxSDKCaptureModule<ProbeConfiguration, ProbeInput, PressState, Pressed, Counted> {};

class ReduxModuleTest : public testing::NativeStepTest {};

TEST_F(ReduxModuleTest, TheExecutorsBootstrapsMakeAFreshStoreEachTimeOnTheMainThread) {
  auto press = std::make_shared<PressModule>();
  const auto executor = std::make_shared<NativeModuleExecutor>(
      logs.logger(), navigation, i18n, press, std::nullopt, true,
      std::make_shared<MediaCallbackHandler>(tracker, "welcome", nullptr));
  testing::Background<int> prefetch([executor](std::stop_token stop) {
    executor->prefetch(instructionFor("welcome"), stop);
    return 0;
  });
  ASSERT_EQ(prefetch.get(), 0);
  EXPECT_EQ(press->hooks, (std::vector<std::string>{"initialState", "reducer", "middlewares"}));

  const auto first = press->store();
  ASSERT_NE(first, nullptr);
  first->dispatch(PressEvent::user(Pressed{}));
  first->dispatch(PressEvent::system(Counted{5}));
  EXPECT_EQ(first->state().presses, 1) << "the module's middleware dropped the system event";

  testing::Background<int> bootstrap([executor](std::stop_token stop) {
    executor->bootstrapModule(instructionFor("welcome"), stop);
    return 0;
  });
  ASSERT_EQ(bootstrap.get(), 0);
  const auto second = press->store();
  EXPECT_NE(second, first);
  EXPECT_EQ(second->state().presses, 0);
  EXPECT_EQ(first->state().presses, 1) << "the earlier store keeps its state";
}

TEST(ReduxModuleDeathTest, AModuleWithoutItsStateOrReducerStopsAtBootstrap) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(std::make_shared<BareModule>()->bootstrap(instructionFor("welcome"), nullptr,
                                                         nullptr, nullptr),
               "Fatal error: BareModule must override initialState\\(\\)\n");
  EXPECT_DEATH(std::make_shared<OnlyInitialStateModule>()->bootstrap(instructionFor("welcome"),
                                                                     nullptr, nullptr, nullptr),
               "Fatal error: OnlyInitialStateModule must override reducer\\(\\)\n");
}

TEST(ReduxModuleTypeNameTest, LeavesOutNamespaces) {
  EXPECT_EQ(unqualifiedModuleTypeName(typeid(PressModule)), "PressModule");
  EXPECT_EQ(unqualifiedModuleTypeName(typeid(NativeModuleExecutor)), "NativeModuleExecutor");
}

}  // namespace
}  // namespace core
