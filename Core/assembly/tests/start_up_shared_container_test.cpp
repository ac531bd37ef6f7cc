// The shared container's factories: their defaults, and the run scope in
// which the three per-run containers are made on its manager.

#include <gtest/gtest.h>

#include "Core/assembly/common_container.h"
#include "Core/assembly/core_container.h"
#include "Core/assembly/dummy_parameters.h"
#include "Core/assembly/flow_scope.h"
#include "Core/assembly/permissions_container.h"
#include "Core/assembly/shared_container.h"
#include "Core/assembly/tests/start_up_test_support.h"
#include "design-tokens/font_tokens.h"
#include "platform/coding/coding_error.h"
#include "platform/coding/json_decoder.h"
#include "platform/coding/json_encoder.h"
#include "public-api/talven_parameters.h"

namespace core::start_up_shared_container_test {
namespace {

// Checks what the shared container's factories return before anything is registered, what they
// cache, and what a reset drops. Each test gets its own manager, which the container resolves
// through; registerRun supplies the token and callbacks that the per-run containers are built
// from, so it comes before they are resolved. Resetting the manager with flow() ends a run: the
// cached objects go and the registered closures stay. Tests of the defaults leave registerRun out,
// because a registered closure would answer instead.
class StartUpSharedContainer : public ::testing::Test {
 protected:
  // Declared ahead of `container`, whose initialiser passes it on: members are initialised in
  // declaration order, so swapping the two would read a pointer that is not constructed yet.
  std::shared_ptr<platform::di::ContainerManager> manager =
      std::make_shared<platform::di::ContainerManager>();
  std::shared_ptr<SharedContainer> container = std::make_shared<SharedContainer>(manager);

  // The closures capture by value because they outlive this call. Every resolve therefore hands
  // out the same callbacks object, which the pointer comparisons in the tests rely on.
  void registerRun(std::shared_ptr<const portica::Callbacks> callbacks) {
    const auto token = testing::makeToken("https://127.0.0.1:9");
    container->sdkToken().registerClosure([token] { return token; });
    container->callbacks().registerClosure([callbacks] { return callbacks; });
  }

  // Media and analytics are the fourth and fifth constructor arguments, so stopping after three
  // leaves both unset.
  static std::shared_ptr<const portica::Callbacks> plainCallbacks() {
    return std::make_shared<const portica::Callbacks>(nullptr, nullptr, nullptr);
  }

  // The check serves the test that gives up the manager itself, since gtest still runs TearDown
  // after it.
  void TearDown() override {
    if (manager) manager->reset();
  }
};

TEST_F(StartUpSharedContainer, ThePerRunContainersStayForTheRunAndAreNewAfterTheReset) {
  registerRun(plainCallbacks());
  const auto core = container->coreContainer()();
  // Comparing shared pointers compares addresses, so this and the next lines prove that one object
  // is reused, not that two objects are alike.
  EXPECT_EQ(container->coreContainer()(), core);
  EXPECT_EQ(core->commonContainer(), container->commonContainer()());
  EXPECT_EQ(core->permissionsContainer(), container->permissionsContainer()());
  EXPECT_EQ(core->callbacks(), container->callbacks()());
  EXPECT_EQ(core->commonContainer()->manager(), manager);
  EXPECT_EQ(core->manager(), manager);

  // `core` stays held across the reset, so the new container cannot be allocated at the old
  // address and pass for the same one. No second registerRun is needed, as the closures survive.
  manager->reset(flow());
  const auto next = container->coreContainer()();
  EXPECT_NE(next, core);
  EXPECT_NE(next->commonContainer(), core->commonContainer());
  EXPECT_NE(next->permissionsContainer(), core->permissionsContainer());
}

TEST_F(StartUpSharedContainer, TheCommonContainerTakesWhatTheCallbacksProvide) {
  registerRun(plainCallbacks());
  auto common = container->commonContainer()();
  EXPECT_FALSE(common->isMediaCallbackConfigured());
  EXPECT_FALSE(common->isUserAnalyticsCallbackConfigured());
  EXPECT_FALSE(common->integratorOnAnalytics());
  EXPECT_EQ(common->biometricsTokenHandler(), nullptr);

  // Without this reset the common container cached above would be returned again, and the
  // callbacks registered next would never reach it.
  manager->reset(flow());
  registerRun(std::make_shared<const portica::Callbacks>(
      nullptr, nullptr, nullptr, [](const portica::MediaResult&) {},
      [](const portica::IdvEvent&) {}));
  common = container->commonContainer()();
  EXPECT_TRUE(common->isMediaCallbackConfigured());
  EXPECT_TRUE(common->isUserAnalyticsCallbackConfigured());
  EXPECT_TRUE(common->integratorOnAnalytics());
}

TEST_F(StartUpSharedContainer, TheParametersAreAnEmptyTokenAndTheDefaultConfigurationUntilStartUp) {
  const auto parameters = container->sdkParameters()();
  EXPECT_EQ(parameters->sdkToken(), "");
  EXPECT_EQ(parameters->configuration().disableAnalytics,
            portica::Configuration::Constants::defaultDisableAnalytics);
  EXPECT_EQ(parameters->configuration().navigation,
            portica::Configuration::Constants::defaultNavigation);
  EXPECT_FALSE(parameters->configuration().theme);
  EXPECT_FALSE(parameters->configuration().localisation);
  EXPECT_FALSE(parameters->configuration().certificatePinning);
  // Unlike the callbacks, the parameters are not cached. The first object is still held here, so a
  // different address does mean a different object.
  EXPECT_NE(container->sdkParameters()(), parameters) << "a new one every time";

  const auto text = platform::JSONEncoder().encodeToString(DummyParameters());
  // Searching backwards from position 0 can match only at the very start, so 0 means the text
  // begins with this prefix and any other outcome is npos. The order of the two keys is fixed by
  // this as well.
  EXPECT_EQ(text.rfind(R"({"sdkToken":"","configuration":{)", 0), 0u) << text;
  EXPECT_EQ(platform::JSONDecoder().decode<DummyParameters>(text).sdkToken(), "");
  // A token without a configuration is refused: decoding does not fill in the default
  // configuration that a default-constructed object has.
  EXPECT_THROW(platform::JSONDecoder().decode<DummyParameters>(R"({"sdkToken":"t"})"),
               platform::DecodingError);
  EXPECT_THROW(platform::JSONDecoder().decode<DummyParameters>(R"({"configuration":{}})"),
               platform::DecodingError);
}

TEST_F(StartUpSharedContainer, TheOtherDefaults) {
  EXPECT_EQ(container->tokenFontFamily()(), std::string(tokenry::FontTokens::fontFamilySans()));
  EXPECT_EQ(container->resolvedFontName()(), std::nullopt);
  EXPECT_EQ(container->theme()(), std::nullopt);

  const auto callbacks = container->callbacks()();
  EXPECT_EQ(container->callbacks()(), callbacks) << "one per run";
  // The three outcome handlers can be called without any registration, whereas media and analytics
  // are empty by default and have to be tested before a call.
  EXPECT_NO_THROW(callbacks->onComplete()({}));
  EXPECT_NO_THROW(callbacks->onError()(
      portica::IdvError(portica::IdvErrorType::genericException, std::nullopt, platform::UUID())));
  EXPECT_NO_THROW(callbacks->onUserExit()(portica::UserAction::userExit));
  EXPECT_FALSE(callbacks->onMedia());
  EXPECT_FALSE(callbacks->onAnalytics());
  EXPECT_EQ(callbacks->biometricsTokenHandler(), nullptr);
}

TEST_F(StartUpSharedContainer, RegistrationsHoldForEveryContainerOfTheManager) {
  container->resolvedFontName().registerClosure([] { return std::optional<std::string>("Inter"); });
  // Nothing is registered through this second container, so the "Inter" it returns can only come
  // from the manager the two share.
  const SharedContainer other(manager);
  EXPECT_EQ(other.resolvedFontName()(), "Inter");
  manager->reset(flow());
  EXPECT_EQ(other.resolvedFontName()(), "Inter") << "the run's reset keeps registrations";
}

// The run's containers hold the manager that caches them; the process's
// container ends with nothing else holding its manager.
TEST_F(StartUpSharedContainer, TheRunsContainersAndTheManagerGoWithTheContainer) {
  registerRun(plainCallbacks());
  // The shared pointer returned here dies with the statement, leaving the run's cache as the
  // owner.
  const std::weak_ptr<CoreContainer> core = container->coreContainer()();
  const std::weak_ptr<platform::di::ContainerManager> released = manager;
  // Shows that the cache really keeps the object alive; otherwise the expiry check further down
  // would pass without proving anything.
  ASSERT_FALSE(core.expired());

  container.reset();
  EXPECT_TRUE(core.expired());
  // Drops the fixture's own reference. Had the container or a cached object kept the manager, the
  // weak pointer would not expire.
  manager.reset();
  EXPECT_TRUE(released.expired());
}

using StartUpSharedContainerDeathTest = StartUpSharedContainer;

TEST_F(StartUpSharedContainerDeathTest, TheTokenBeforeStartUpStopsTheProcess) {
  // In this style gtest runs the binary again for the dying child instead of continuing from a
  // bare fork, which matters once the process has other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(container->sdkToken()(), "Failed to process SDK Token");
  // Neither container can be built without the token, so resolving them ends with the same message
  // as asking for the token directly.
  EXPECT_DEATH(container->commonContainer()(), "Failed to process SDK Token");
  EXPECT_DEATH(container->coreContainer()(), "Failed to process SDK Token");
}

}  // namespace
}  // namespace core::start_up_shared_container_test
