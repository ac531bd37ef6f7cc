// The core container's table: the navigator for each kind of parameter set,
// the capture run kept for its run and made anew (with a new executor
// cache) for the next, executors for native modules with the exit button
// and media callback the integrator asked for, the hosted-module stand-in,
// and function objects that keep the container alive.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Core/assembly/core_container.h"
#include "Core/assembly/flow_scope.h"
#include "Core/network/tests/network_test_support.h"
#include "Core/runtime/tests/capture_run_test_support.h"
#include "Core/runtime/tests/native_executor_test_support.h"
#include "Core/workflow/classic_navigator.h"
#include "Core/workflow/talven_navigator.h"
#include "Core/workflow/tests/classic_flow_test_support.h"
#include "analytics-events/permissions_screen_events.h"
#include "platform/dispatch/concurrent_queue.h"
#include "platform/environment/tests/scoped_environment.h"
#include "platform/notifications/application_notifications.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "public-api/classic_parameters.h"
#include "public-api/face_photo_media_result.h"
#include "public-api/idv_error.h"
#include "public-api/talven_parameters.h"
#include "tests/support/row_name.h"

namespace core {
namespace core_container_test {

using platform::di::ContainerManager;
using testing::RecordingTracker;

// A capture run a host registers in place of the kit's.
class HostCaptureRun final : public CaptureRunning {
 public:
  // Empty because the test that registers this run only compares pointers and never starts it.
  void start(std::stop_token) override {}
};

// A parameter set of neither kind the kit knows.
class UnknownParameters final : public portica::SdkParameters {
 public:
  // The token is returned by reference, so it has to refer to a member that lives as long as the
  // parameter set.
  const std::string& sdkToken() const override { return token_; }
  const portica::Configuration& configuration() const override { return configuration_; }
  // Nothing is written, since the tests use this type only to see the container refuse its dynamic
  // type.
  void encode(platform::Encoder&) const override {}

 private:
  std::string token_ = "token";
  portica::Configuration configuration_;
};

// Every call makes a new parameter set with the same token and no steps, so two calls never give
// the same pointer. Tests that compare what was kept for a run rely on that: equal results cannot
// come from equal arguments.
std::shared_ptr<const portica::SdkParameters> classicParameters(
    portica::NavigationBar bar = portica::NavigationBar::backAndExit) {
  portica::Configuration configuration;
  configuration.navigation = {bar};
  return std::make_shared<portica::ClassicParameters>(
      "token", std::vector<std::shared_ptr<const portica::Step>>{}, configuration);
}

// The first three callbacks ignore what they get. Passing nullptr leaves the media callback empty,
// and RunContainers turns that into the false flag it gives CommonContainer, so "no media wanted"
// is expressed by the empty function alone.
std::shared_ptr<const portica::Callbacks> callbacksWith(portica::Callbacks::OnMedia onMedia) {
  return std::make_shared<portica::Callbacks>([](const auto&) {}, [](const auto&) {}, [](auto) {},
                                              std::move(onMedia));
}

// What the watched services of a run are, registered on their keys as a
// host may; everything else is the containers' own.
struct Services {
  // The tracker and the logger come first because only the last member has a default: a braced
  // list of two pointers is enough for a test that is content with the bundled English texts.
  std::shared_ptr<const AnalyticsTrackerProtocol> tracker;
  std::shared_ptr<const Logging> logger;
  std::shared_ptr<I18NProtocol> i18n = testing::bundledEnglishI18N();
};

// One run's containers on the test's manager, made as the shared container
// makes them.
struct RunContainers {
  // The callbacks are read for the common container's media flag before they are moved into the
  // core container, and the parameters are copied for the first and moved only for the last.
  // Reordering these initialisers, or moving earlier, would hand on an empty pointer.
  RunContainers(const std::shared_ptr<ContainerManager>& manager,
                std::shared_ptr<const portica::SdkParameters> parameters,
                std::shared_ptr<const portica::Callbacks> callbacks)
      : common(std::make_shared<CommonContainer>(manager, testing::makeToken("http://127.0.0.1:9"),
                                                 parameters, callbacks->onMedia() != nullptr, false,
                                                 nullptr, nullptr)),
        permissions(std::make_shared<PermissionsContainer>(
            manager, [common = common] { return common->analyticsTracker()(); })),
        core(std::make_shared<CoreContainer>(manager, common, permissions, std::move(callbacks),
                                             std::move(parameters))) {}

  // Members are initialised in the order of their declaration, whatever the constructor's list
  // says. The permissions container captures common, and the core container takes both, so this
  // order has to stay.
  std::shared_ptr<CommonContainer> common;
  // The permissions container gets a function and not a tracker. It resolves the tracker key only
  // when called, so a tracker registered by registerServices after construction is still the one
  // it finds.
  std::shared_ptr<PermissionsContainer> permissions;
  std::shared_ptr<CoreContainer> core;
};

// The inputs start-up registers, and the watched services.
void registerServices(const CommonContainer& common, const Services& services) {
  // Both closures that use the token capture the pointer by value, so they own it after this
  // function has returned.
  const auto token = testing::makeToken("http://127.0.0.1:9");
  common.sdkToken().registerClosure([token] { return token; });
  common.sdkConfigurationJSON().registerClosure([] { return JSON::null(); });
  common.pralixNetworking().registerClosure([token]() -> std::shared_ptr<const PralixNetworking> {
    return testing::makePralixNetworkClient(token, testing::RecordingSleeper().sleeper());
  });
  // This closure and the two below each hold their own copy of a pointer. Callers may pass a
  // braced temporary as the services, as executorFrom does, so a reference to it would dangle by
  // the time a key is resolved.
  common.analyticsTracker().registerClosure([tracker = services.tracker] { return tracker; });
  common.logger().registerClosure([logger = services.logger](LoggerLabel) { return logger; });
  common.i18n().registerClosure([i18n = services.i18n] { return i18n; });
}

// All container sets made by a test share the one manager, and registrations are kept there. That
// is why a test can register on one set and see the effect through another, or reset the manager
// to begin the next run.
class CoreContainerTest : public ::testing::Test {
 protected:
  // The containers made here are gone at the end of the statement, but their registrations stay in
  // the manager. The sets a test makes later therefore resolve to this fixture's tracker and
  // logger.
  void SetUp() override { registerServices(*containers().common, services); }
  // Flow-scoped values hold their container, which holds the manager.
  void TearDown() override { manager->reset(); }

  RunContainers containers(
      std::shared_ptr<const portica::SdkParameters> parameters = classicParameters(),
      std::shared_ptr<const portica::Callbacks> callbacks = callbacksWith(nullptr)) {
    // New container objects on the same manager each time; a test that takes only the core member
    // lets the other two go, apart from what the core container itself holds.
    return RunContainers(manager, std::move(parameters), std::move(callbacks));
  }

  std::shared_ptr<ContainerManager> manager = std::make_shared<ContainerManager>();
  testing::RecordedLogs logs{LoggerLabel::core};
  std::shared_ptr<RecordingTracker> tracker = std::make_shared<RecordingTracker>();
  // Initialised from the tracker and the logs, so both must be declared above it.
  Services services{tracker, logs.logger()};
};

TEST_F(CoreContainerTest, EachKindOfParameterSetGetsItsNavigator) {
  const auto core = containers().core;
  // A failed dynamic_pointer_cast gives null, so the checks below prove the concrete type behind
  // the common navigator interface.
  const auto talven = core->navigator()(
      std::make_shared<portica::TalvenParameters>("token", portica::Configuration()));
  EXPECT_NE(std::dynamic_pointer_cast<TalvenNavigator>(talven), nullptr);
  const auto classic = core->navigator()(classicParameters());
  EXPECT_NE(std::dynamic_pointer_cast<ClassicNavigator>(classic), nullptr);
  // A new one on every resolution.
  EXPECT_NE(core->navigator()(classicParameters()), classic);
}

TEST_F(CoreContainerTest, AnUnknownParameterSetStopsTheProcess) {
  // In this style the child runs the test binary again from the start and does not merely fork,
  // which matters in a process that may already have threads running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto unknown = std::make_shared<UnknownParameters>();
  const auto core = containers(unknown).core;
  // The pattern is looked for in what the child writes to standard error, so the process must stop
  // with this message and not just crash.
  EXPECT_DEATH(core->navigator()(unknown), "Cannot process parameters");
  // The root controller is null here too; the message shows that the parameter set is what stops
  // the run.
  EXPECT_DEATH(core->captureRun()({unknown, nullptr}), "Cannot process parameters");
}

TEST_F(CoreContainerTest, ARunKeepsTheCaptureRunOfItsFirstResolution) {
  const auto core = containers().core;
  const auto root = std::make_shared<RootContainerViewController>(tokenry::TokensTheme());
  const auto first = core->captureRun()({classicParameters(), root});
  ASSERT_NE(std::dynamic_pointer_cast<CaptureRun>(first), nullptr);
  // Both arguments differ from those of the first resolution, another navigation bar and no root
  // controller, and still the same run comes back. What is kept does not depend on the arguments
  // of later calls.
  EXPECT_EQ(core->captureRun()({classicParameters(portica::NavigationBar::hidden), nullptr}),
            first);
  EXPECT_EQ(core->moduleFactory()(), core->moduleFactory()());

  // Ends the flow scope only, as start-up would between two runs, so the capture run kept for it
  // is dropped.
  manager->reset(flow());
  const auto next = containers().core;
  // The variable first still owns the old run, so its address cannot be reused and different
  // pointers really mean different runs.
  EXPECT_NE(next->captureRun()({classicParameters(), root}), first);
}

TEST_F(CoreContainerTest, RegisteringOnAKeyDropsWhatTheRunKeptForIt) {
  const auto core = containers().core;
  const auto root = std::make_shared<RootContainerViewController>(tokenry::TokensTheme());
  core->captureRun()({classicParameters(), root});
  // Resolved before anything is registered, so there is a kept value to drop. Holding the pointer
  // also keeps the old address occupied for the comparison at the end.
  const auto factory = core->moduleFactory()();

  const auto hostRun = std::make_shared<HostCaptureRun>();
  // The trailing return type converts the host's run to the interface pointer the key deals in;
  // without it the lambda would return a pointer to the concrete class.
  core->captureRun().registerClosure(
      [hostRun](CoreContainer::CaptureRunParameters) -> std::shared_ptr<CaptureRunning> {
        return hostRun;
      });
  EXPECT_EQ(core->captureRun()({classicParameters(), root}), hostRun);
  core->moduleFactory().registerClosure([]() -> std::shared_ptr<ModuleFactory> {
    // The null arguments do no harm because this factory is only compared by identity and never
    // asked for a module.
    return std::make_shared<DynamicRegistrationModuleFactory>(
        nullptr, false, PXFlexModuleRegistration::Modules{}, nullptr, nullptr, nullptr);
  });
  EXPECT_NE(core->moduleFactory()(), factory);
}

TEST_F(CoreContainerTest, FunctionObjectsKeepTheContainerAlive) {
  // Not const, because the test gives up its own reference below. The temporary set of containers
  // has gone by then, so this pointer must not be the only thing that keeps the container usable.
  auto core = containers().core;
  const std::weak_ptr<CoreContainer> weak = core;
  {
    // The first call gives the key and the second resolves it to a function that builds executors.
    // No value kept for the flow should be resolved in this test: the manager would hold it, it
    // would hold the container, and the last check would fail.
    auto web = core->webModuleExecutorFactory()();
    auto native = core->nativeModuleExecutorFactory()();
    // Here the key itself is taken without resolving it, which shows that an unresolved key keeps
    // the container alive as well.
    const auto navigators = core->navigator();
    // From here on only the three function objects can own the container, and calling them below
    // shows that they still work. Leaving the block destroys them and with them the last
    // references.
    core.reset();
    ASSERT_FALSE(weak.expired());

    const auto navigation = std::make_shared<CorvaneNavigationController>(false);
    EXPECT_EQ(web(navigation, "poa")->variant(), ModuleVariant::web);
    EXPECT_EQ(native(std::make_shared<testing::ScriptedNativeModule>(), navigation, "facePhoto")
                  ->variant(),
              ModuleVariant::native);
    EXPECT_NE(std::dynamic_pointer_cast<ClassicNavigator>(navigators(classicParameters())),
              nullptr);
  }
  // Nothing else holds it.
  EXPECT_TRUE(weak.expired());
}

TEST_F(CoreContainerTest, TheRegistryIsCopiedAtEachResolution) {
  const auto core = containers().core;
  auto module = std::make_shared<testing::ScriptedNativeModule>();
  // The registry belongs to the whole process and nothing here takes the module out again, hence a
  // name no other test is likely to use. It is filled after the container was made but before the
  // key is resolved, so a copy taken at construction would miss it.
  PXFlexModuleRegistration::registerModule(
      std::make_shared<testing::ScriptedModuleRegistration>("core-container-probe", module));
  const auto modules = core->registeredModules()();
  EXPECT_TRUE(modules.contains("core-container-probe"));
  // The map with a module in it makes the policy ask for fonts; the next test checks the opposite
  // for an empty map.
  EXPECT_TRUE(core->fontRegistrationPolicy()()->shouldRegisterFonts(modules));
}

// Other tests of this binary register modules for the rest of the process:
// a new process, which runs this test alone, starts with none.
TEST_F(CoreContainerTest, AnEmptyRegistryGivesAnEmptyMap) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto core = containers().core;
  // Expectations that fail in the child would not count in the parent, so both results are folded
  // into the exit code: 0 only if the map is empty and the policy wants no fonts, 1 otherwise.
  EXPECT_EXIT(
      {
        const auto modules = core->registeredModules()();
        const bool fonts = core->fontRegistrationPolicy()()->shouldRegisterFonts(modules);
        std::exit(modules.empty() && !fonts ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(CoreContainerTest, TheApplicationStateObserverWatchesTheRunFromItsCreation) {
  const auto core = containers().core;
  // Resolved before the notification is posted, because an observer made later would have missed
  // it, and held so that it is still there to receive it.
  const auto observer = core->analyticsAppStateObserver()();
  EXPECT_EQ(core->analyticsAppStateObserver()(), observer);
  platform::NotificationCenter::defaultCenter()->post(
      platform::ApplicationNotifications::didEnterBackground);
  // The event may arrive on another thread, so the test waits for it. The size is then asserted
  // before the first element is read.
  const auto events = tracker->waitFor(1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["stateReason"], "AppInBackground");
}

TEST_F(CoreContainerTest, TheFontRegistrarCachesUnderItsOwnFolderAndSkipsFontsWithoutSources) {
  const auto registrar = containers().core->remoteFontRegistrar()();
  EXPECT_EQ(registrar->fallbackCacheDirectory().filename(), "corvane_remote_fonts");
  // Each font has a name and an empty list of sources, so there is nothing to download and the
  // test needs no network.
  const std::vector<portica::SdkFont> fonts{{"Brand Sans", {}}, {"Brand Serif", {}}};
  EXPECT_TRUE(registrar->downloadAndRegister(fonts, {}).empty());
  // Nothing was tried, so nothing failed.
  for (const auto& record : logs.records()) EXPECT_NE(record.level, PrintableLog::Level::warning);
}

TEST_F(CoreContainerTest, TheFlagsOfHostedModulesAreOff) {
  const auto core = containers().core;
  // None of these keys is registered by the fixture, so the values seen here are the container's
  // own defaults.
  EXPECT_FALSE(core->shouldUseWebOnlyExecutors()());
  EXPECT_FALSE(core->shouldSkipWebModulePermissionScreen()());
  EXPECT_FALSE(core->setAriaLabelToDataQa()());
  EXPECT_FALSE(core->addTextBoxForBridgeTests()());
  EXPECT_EQ(core->videoUrlForDocumentCaptureTests()(), std::nullopt);
}

struct BridgeAddressRow {
  std::string name;
  // With no value the variable is unset, which is a different case from a host that is set but
  // cannot be used and has its own warning.
  std::optional<std::string> contentHost;
  std::string expected;
  // What the warning on the standard log stream says; none when empty.
  std::string warning;
};

class CoreContainerBridgeAddressTest : public CoreContainerTest,
                                       public ::testing::WithParamInterface<BridgeAddressRow> {};

// Without a usable content host a hosted module cannot start, and the
// integrator is told which setting to fix.
TEST_P(CoreContainerBridgeAddressTest, TheBridgePageIsOnTheContentHost) {
  // Both guards come before the containers are made and the key is resolved, so the resolution
  // sees this row's host and its warning lands in the captured text.
  platform::testing::ScopedEnvironment environment;
  environment.set("KIT_CONTENT_HOST_URL", GetParam().contentHost);
  platform::ui::controllers::testing::CapturedWarnings warnings;
  EXPECT_EQ(containers().core->webBridgeURLPath()(), GetParam().expected);
  if (GetParam().warning.empty()) {
    EXPECT_EQ(warnings.text(), "");
  } else {
    // The whole captured text is compared, so a second copy of the warning, or any other line,
    // fails the row.
    EXPECT_EQ(warnings.text(), "warning: A hosted module cannot start: " + GetParam().warning +
                                   ". Set it to the address of the content host that serves the "
                                   "hosted pages.\n");
  }
}

// The https host ends with a slash and the loopback one does not, yet both results have exactly
// one slash before "capture". Plain http to another machine and an unset variable both give an
// empty address and differ only in the warning.
INSTANTIATE_TEST_SUITE_P(
    Hosts, CoreContainerBridgeAddressTest,
    ::testing::Values(
        BridgeAddressRow{"Https", "https://content.example/",
                         "https://content.example/capture/bridge/4.6.0/bridge.html", ""},
        BridgeAddressRow{"PlainHttpOnLoopback", "http://127.0.0.1:8080",
                         "http://127.0.0.1:8080/capture/bridge/4.6.0/bridge.html", ""},
        BridgeAddressRow{"PlainHttpElsewhere", "http://content.example", "",
                         "KIT_CONTENT_HOST_URL is neither an https address nor a plain http one "
                         "on this machine (without query or fragment)"},
        BridgeAddressRow{"Unset", std::nullopt, "", "KIT_CONTENT_HOST_URL is not set"}),
    kit::testing::RowName());

// Native executors from the container, run on a step's stage.
class CoreContainerNativeExecutorTest : public testing::NativeStepTest {
 protected:
  void TearDown() override {
    // The manager lets go of its values first, while the stage of the base fixture is still in
    // place.
    manager->reset();
    NativeStepTest::TearDown();
  }

  std::shared_ptr<NativeModuleExecutor> executorFrom(
      std::shared_ptr<const portica::SdkParameters> parameters,
      std::shared_ptr<const portica::Callbacks> callbacks) {
    // This set of containers is destroyed on return. The executor therefore has to run its step
    // later with what it holds itself.
    RunContainers run(manager, std::move(parameters), std::move(callbacks));
    // Has to come before the factory is resolved, so that the executor is made with this test's
    // tracker, logs and texts.
    registerServices(*run.common, {tracker, logs.logger(), i18n});
    auto executor = run.core->nativeModuleExecutorFactory()()(module, navigation, "facePhoto");
    // Null if the container made an executor of another kind, so callers that care assert on the
    // result first.
    return std::dynamic_pointer_cast<NativeModuleExecutor>(executor);
  }

  // Runs a step whose module shows its screen; whether that screen had the
  // exit button.
  bool showsExitButton(const std::shared_ptr<NativeModuleExecutor>& executor) {
    // Puts a screen of the module's own on the navigation stack; the closure below inspects
    // whatever controller is on top at that moment.
    showOwnScreen();
    bool exitButton = false;
    // Runs during the step, which is the only time the module's screen is up. It writes to a local
    // variable by reference, which is sound because get() below does not return before the step
    // has ended.
    module->whenStarted = [&](SDKCaptureModuleBase::Continuation& box) {
      exitButton =
          navigation->topViewController()->navigationItem().rightBarButtonItem() != nullptr;
      // Ends the step. Without it the future would never be ready and get() would block.
      box.resume(ExecutionResult::skip());
    };
    execute(executor, testing::instructionFor("facePhoto"))->get();
    return exitButton;
  }

  std::shared_ptr<ContainerManager> manager = std::make_shared<ContainerManager>();
};

struct NavigationBarRow {
  std::string name;
  portica::NavigationBar bar;
  bool exitButton;
};

class CoreContainerNavigationBarTest : public CoreContainerNativeExecutorTest,
                                       public ::testing::WithParamInterface<NavigationBarRow> {};

TEST_P(CoreContainerNavigationBarTest, OnlyBackAndExitGivesNativeModulesTheExitButton) {
  // The bar goes in only through the parameter set, so a right-hand button can appear only if the
  // container reads the configuration and passes its choice to the executor.
  const auto executor = executorFrom(classicParameters(GetParam().bar), callbacksWith(nullptr));
  ASSERT_NE(executor, nullptr);
  EXPECT_EQ(showsExitButton(executor), GetParam().exitButton);
}

INSTANTIATE_TEST_SUITE_P(
    Bars, CoreContainerNavigationBarTest,
    ::testing::Values(NavigationBarRow{"BackAndExit", portica::NavigationBar::backAndExit, true},
                      NavigationBarRow{"BackOnly", portica::NavigationBar::backOnly, false},
                      NavigationBarRow{"Hidden", portica::NavigationBar::hidden, false}),
    kit::testing::RowName());

struct MediaRow {
  std::string name;
  // Decides both whether a callback is given and how many events are expected.
  bool integratorTakesMedia;
};

class CoreContainerMediaTest : public CoreContainerNativeExecutorTest,
                               public ::testing::WithParamInterface<MediaRow> {};

TEST_P(CoreContainerMediaTest, MediaReachTheIntegratorOnlyThroughItsCallback) {
  std::vector<std::string> received;
  portica::Callbacks::OnMedia onMedia;
  if (GetParam().integratorTakesMedia) {
    // Collects by reference into a local; the vector is read only after the step has finished.
    onMedia = [&](const portica::MediaResult& media) { received.push_back(media.key()); };
  }
  const auto executor = executorFrom(classicParameters(), callbacksWith(onMedia));
  module->whenStarted = [this](SDKCaptureModuleBase::Continuation& box) {
    // Called in both rows, so the module's handler must accept media even if the integrator gave
    // no callback.
    module->onMedia()(portica::FacePhotoMediaResult(
        "photo", portica::MediaFile{platform::Data(std::vector<std::uint8_t>(16, 1)), "jpeg"}));
    box.resume(ExecutionResult::skip());
  };
  execute(executor, testing::instructionFor("facePhoto"))->get();
  // The handler's events have left through the global queue by now.
  platform::globalQueue()->syncBarrier([] {});

  // One photo gives two tracked events if the integrator takes media and none otherwise: without
  // the callback the media is not merely withheld, it leaves no trace in analytics either.
  const std::size_t expectedEvents = GetParam().integratorTakesMedia ? 2 : 0;
  EXPECT_EQ(tracker->events().size(), expectedEvents);
  EXPECT_EQ(received, GetParam().integratorTakesMedia ? std::vector<std::string>{"photo"}
                                                      : std::vector<std::string>{});
}

// A native module reports its own events through the run's tracker, which
// the executor hands over; it needs nothing of the containers.
TEST_F(CoreContainerNativeExecutorTest, AModuleTracksThroughTheRunsTracker) {
  // The name is the only part that varies, which lets the test tell the two events apart in the
  // dumped text. The lambda captures nothing and so can be copied into the closure that runs
  // during the step.
  const auto introShown = [](std::string name) {
    return eventline::PermissionsIntroScreenEvent(
        std::move(name), std::nullopt, true, eventline::EventType::behavioural,
        eventline::AnalyticsScreenName::intro, eventline::AnalyticsModule::permissions, {});
  };
  const auto executor = executorFrom(classicParameters(), callbacksWith(nullptr));
  // The run is ready but its step has not started: this event is dropped.
  const auto beforeTheStep = module->analyticsTracker();
  ASSERT_NE(beforeTheStep, nullptr);
  beforeTheStep->track(introShown("TrackedBeforeTheStep"));
  module->whenStarted = [this, introShown](SDKCaptureModuleBase::Continuation& box) {
    module->analyticsTracker()->track(introShown("PermissionsIntroScreen"));
    box.resume(ExecutionResult::skip());
  };
  execute(executor, testing::instructionFor("facePhoto"))->get();

  // Had the early event been passed on, it would have come first, and either the count or the name
  // looked for below would be wrong.
  const auto events = tracker->waitFor(1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_NE(events[0].dump().find("PermissionsIntroScreen"), std::string::npos) << events[0];
}

INSTANTIATE_TEST_SUITE_P(Callbacks, CoreContainerMediaTest,
                         ::testing::Values(MediaRow{"WithOnMedia", true},
                                           MediaRow{"WithoutOnMedia", false}),
                         kit::testing::RowName());

// Two runs through the container, as start-up makes them: hosted steps from
// a scripted navigator and executors registered on the web key.
class CoreContainerRunTest : public ::testing::Test {
 protected:
  // The rig is declared after the manager and so destroyed before it, while closures registered in
  // the manager use the rig through this. Resetting here drops them while the rig still exists.
  void TearDown() override { manager->reset(); }

  // The run's containers with the rig's services; each navigator resolution
  // hands out the next script.
  std::shared_ptr<CaptureRun> captureRun(std::vector<CaptureInstruction> script) {
    RunContainers run(manager, classicParameters(), rig.recorder.callbacks());
    registerServices(*run.common, {rig.tracker, rig.logger, testing::bundledEnglishI18N()});
    // Registered before the run is resolved at the end, so that the run is built on the scripted
    // navigator. The script is captured by value because the closure outlives this call.
    run.core->navigator().registerClosure(
        [script](std::shared_ptr<const portica::SdkParameters>) -> std::shared_ptr<Navigating> {
          return std::make_shared<testing::ScriptedNavigator>(script);
        });
    // Sends hosted steps to the rig's executors, which note each module they build; builds()
    // counts from those notes.
    run.core->webModuleExecutorFactory().registerClosure(
        [this]() -> DynamicRegistrationModuleFactory::WebModuleExecutorFactory {
          return [this](const auto& controller, const std::string& name) {
            return rig.executors.build(controller, name);
          };
        });
    // The cast gives null if the key yields some other kind of run, which the tests assert against
    // before using it.
    return std::dynamic_pointer_cast<CaptureRun>(
        run.core->captureRun()({run.core->sdkParameters(), rig.root}));
  }

  long builds(const std::string& module) const {
    // An executor taken from a cache is not built again and so does not add to the count.
    const auto built = rig.executors.builtModules();
    return std::count(built.begin(), built.end(), module);
  }

  std::shared_ptr<ContainerManager> manager = std::make_shared<ContainerManager>();
  testing::RunRig rig;
};

TEST_F(CoreContainerRunTest, TheNextRunStartsWithAnEmptyExecutorCache) {
  const auto stepA = testing::hostedInstruction("core-container-a");
  const auto stepB = testing::hostedInstruction("core-container-b");
  // The first run announces B but finishes before it.
  auto first =
      captureRun({CaptureInstruction::next(stepA, {stepB}), CaptureInstruction::finish(stepA)});
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(rig.run(first).finished);
  // The first script goes from A straight to the end, so B is never the current step. Its one
  // build comes from being announced as a step that may follow A.
  EXPECT_EQ(builds("core-container-b"), 1);

  // Drops the first run's kept values, its capture run among them. Without this the next call
  // would get the first run back.
  manager->reset(flow());
  auto second =
      captureRun({CaptureInstruction::next(stepB, {}), CaptureInstruction::finish(stepB)});
  ASSERT_NE(second, nullptr);
  // Compared while first still owns the old run, so the addresses cannot coincide by reuse; only
  // then is it released.
  EXPECT_NE(second, first);
  first.reset();
  EXPECT_TRUE(rig.run(second).finished);
  // B's executor of the first run is not taken from a cache.
  EXPECT_EQ(builds("core-container-b"), 2);
  // One completion for each run, in order, each with no results.
  EXPECT_EQ(rig.recorder.received(), (std::vector<std::string>{"complete []", "complete []"}));
}

}  // namespace core_container_test
}  // namespace core
