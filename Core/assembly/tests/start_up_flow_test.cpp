// Runs end to end through startSDK against the local service: native test
// modules registered by name, the headless controllers as the presenting
// application, the shared container on a manager of the test's own.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Core/assembly/common_container.h"
#include "Core/assembly/shared_container.h"
#include "Core/assembly/tests/start_up_test_support.h"
#include "Core/network/session_configuration.h"
#include "Core/ui/fonts/remote_font_registrar.h"
#include "Core/ui/fonts/url_session_font_downloader.h"
#include "Core/workflow/tests/classic_flow_test_support.h"
#include "Core/workflow/tests/classic_navigator_test_support.h"
#include "platform/dispatch/main_queue.h"
#include "platform/http/tests/temporary_certificate.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/text/font_registration.h"
#include "platform/ui/text/pango_text_measurer.h"
#include "platform/ui/virtual_clock.h"
#include "public-api/classic_parameters.h"
#include "public-api/talven_parameters.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/test_fonts.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace core::start_up_flow_test {
namespace {

using namespace std::chrono_literals;
using platform::ui::controllers::ViewController;
using start_up_testing::outcomes;
using start_up_testing::rawToken;

// An upper bound and not a pause: the wait ends as soon as its condition holds, so a long value
// costs time just when a test fails.
constexpr auto kPatience = 20s;
// The last part must match the identifier in addRun and in the token of workflowRun; otherwise the
// tests would count requests for a run that nobody asks for.
constexpr const char* kRunPath = "/v3.6/workflow_runs/run-1";

// Each test prepares the service, starts a run with startAndPresent, and then pumps the main queue
// on its own thread until runEnded. The run does its work elsewhere and delivers its callbacks and
// dismissals through that queue, so without pumping no outcome would arrive.
class StartUpFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    // A derived fixture may have started the service already, with TLS. Its port is then no longer
    // 0 and the plain start is skipped.
    if (service.port() == 0) service.start();
    window->setRootViewController(presenter);
    // Answers the moment it is started, so a classic run, whose one step this is, completes
    // without any input from a user.
    face->whenStarted = [](SDKCaptureModuleBase::Continuation& box) {
      box.resume(testing::nativeOutput(testing::faceOutput()));
    };
    // The name must be that of the step in classicRun, since a step finds its module by name.
    PXFlexModuleRegistration::registerModule(
        std::make_shared<testing::ScriptedModuleRegistration>("facePhoto", face));
  }

  // The container goes first, which stops a run still under way, then the manager, and the service
  // last, so that a run isn't left asking a service that has stopped.
  void TearDown() override {
    container.reset();
    manager->reset();
    service.stop();
  }

  // The service's address travels inside the token, which is how the run comes to talk to the
  // local service. The service must have started before this is called, or the address would lack
  // its port.
  std::shared_ptr<const portica::SdkParameters> classicRun(
      portica::Configuration configuration = {}) const {
    return std::make_shared<portica::ClassicParameters>(rawToken({}, {}, service.baseURL()),
                                                        std::vector{start_up_testing::facePhoto()},
                                                        std::move(configuration));
  }

  std::shared_ptr<const portica::SdkParameters> workflowRun() const {
    return std::make_shared<portica::TalvenParameters>(
        rawToken("talven", "run-1", service.baseURL()), portica::Configuration{});
  }

  // With "running" as its one state the run keeps on polling; with "finished" it ends without a
  // task. The welcome screen is turned off because no test here would press its button.
  void addRun(std::vector<sandbox::SandboxRunState> states) {
    sandbox::SandboxWorkflowRun run;
    run.id = "run-1";
    run.states = std::move(states);
    run.disableWelcomeScreen = true;
    service.addWorkflowRun(run);
  }

  // Starts the run and presents its root container as a host would.
  std::shared_ptr<ViewController> startAndPresent(
      std::shared_ptr<const portica::SdkParameters> parameters) {
    // Startup failures and results are delivered on the main queue, which has no turn between
    // these two lines, so the root container is presented before anything can try to dismiss it.
    auto root = container->startSDK(std::move(parameters), recorded.callbacks());
    presenter->present(root, false);
    return root;
  }

  bool pumpUntil(const std::function<bool()>& condition) {
    return platform::MainQueue::runUntil(condition, kPatience);
  }

  // Until the run ended with `calls` callbacks in all and its root
  // container is gone.
  bool runEnded(std::size_t calls) {
    // The count covers all runs of the test, so a second run is awaited with 2. Waiting for the
    // callback alone isn't enough: the dismissal comes after it, and presenting the next root
    // container over one that is still leaving would clash.
    return pumpUntil([&] {
      return outcomes(recorded).size() >= calls && !presenter->hasPresentedViewController();
    });
  }

  // Resolved anew on each call, as a new run brings a new common container. A test that wants to
  // compare two runs has to keep the first pointer before it starts the second.
  std::shared_ptr<CommonContainer> common() const { return container->commonContainer()(); }

  sandbox::SandboxService service;
  std::shared_ptr<platform::di::ContainerManager> manager =
      std::make_shared<platform::di::ContainerManager>();
  std::shared_ptr<SharedContainer> container = std::make_shared<SharedContainer>(manager);
  // Collects the callbacks of every run that a test starts through this fixture, in the order they
  // arrive.
  testing::CallbackRecorder recorded;
  std::shared_ptr<ViewController> presenter = std::make_shared<ViewController>();
  std::shared_ptr<platform::ui::controllers::Window> window =
      std::make_shared<platform::ui::controllers::Window>();
  std::shared_ptr<testing::ScriptedNativeModule> face =
      std::make_shared<testing::ScriptedNativeModule>();
};

TEST_F(StartUpFlow, AClassicRunThenAWorkflowRunEachEndOnceWithTheirOwnContainers) {
  startAndPresent(classicRun());
  ASSERT_TRUE(runEnded(1)) << ::testing::PrintToString(outcomes(recorded));
  EXPECT_EQ(outcomes(recorded), std::vector<std::string>{"complete"});
  // These pointers keep the first run's objects alive, so the comparisons further down can't be
  // misled by a new object placed at a freed address.
  const auto first = common();
  const auto taskIdStore = first->workflowTaskIdStore()();
  const auto firstI18n = first->i18n()();
  const auto firstCache = first->workflowIdentifierCache()();
  taskIdStore->set("task-of-the-run-before");

  addRun({sandbox::SandboxRunState{"finished", std::nullopt, {}}});
  startAndPresent(workflowRun());
  // Looked at before the queue is pumped: the store must be empty when startSDK returns, and not
  // merely when the second run has ended.
  EXPECT_EQ(taskIdStore->currentTaskId(), std::nullopt) << "emptied as the run starts";
  ASSERT_TRUE(runEnded(2)) << ::testing::PrintToString(outcomes(recorded));
  EXPECT_EQ(outcomes(recorded), (std::vector<std::string>{"complete", "complete"}));

  const auto second = common();
  // Tells apart what belongs to a run and what outlives it. The common container, its translations
  // and its identifier cache are new for the second run, while the task identifier store is the
  // same object, emptied.
  EXPECT_NE(second, first);
  EXPECT_NE(second->i18n()(), firstI18n);
  EXPECT_NE(second->workflowIdentifierCache()(), firstCache);
  EXPECT_EQ(second->workflowTaskIdStore()(), taskIdStore);
  EXPECT_FALSE(service.requests(kRunPath).empty());
}

// The two objects are merged key by key, also inside the nested one, and the override wins. The
// service gives a = 1 and b = 2, the override b = 3 and c = true, so the result is a = 1, b = 3, c
// = true. Replacing the nested object as a whole would lose a.
TEST_F(StartUpFlow, TheOverridesFeatureFlagsAreMergedIntoTheLoadedConfiguration) {
  service.setSDKConfiguration(R"({"experimental_features": {"a": 1, "b": 2}})");
  SDKOverrides overrides;
  overrides.featureFlags = testing::json(R"({"experimental_features": {"b": 3}, "c": true})");
  // Has to be registered before the start, because the run reads the overrides while it loads its
  // configuration.
  platform::di::Factory<std::optional<SDKOverrides>>(manager, "sdkOverrides", {})
      .registerClosure([overrides] { return std::optional<SDKOverrides>(overrides); });

  startAndPresent(classicRun());
  ASSERT_TRUE(runEnded(1));
  EXPECT_EQ(common()->sdkConfigurationJSON()(),
            testing::json(R"({"experimental_features": {"a": 1, "b": 3}, "c": true})"));
}

TEST_F(StartUpFlow, AConfigurationThatFailsEveryAttemptEndsTheRunWithInitialisationInvalid) {
  service.script("POST", "/v3.6/sdk/configurations", {sandbox::ScriptedResponse(500)});
  // The executor is given a wait that returns at once, so the attempts follow each other without
  // the pauses between them. Their number is not changed by this.
  platform::di::Factory<std::shared_ptr<const NetworkOperationExecuting>>(
      manager, "networkOperationExecutor", {})
      .registerClosure([] {
        return std::make_shared<const NetworkOperationExecutor>(
            [](std::chrono::nanoseconds, std::stop_token) {});
      });

  startAndPresent(classicRun());
  ASSERT_TRUE(runEnded(1));
  ASSERT_EQ(recorded.received().size(), 1u);
  // The recorder's full text is read here, because outcomes leaves out the message that follows
  // the type.
  const auto error = recorded.received().front();
  // Finding the text at position 0 means that it starts the entry. What comes after it describes
  // the failed request and is left open.
  EXPECT_EQ(error.rfind("error initialisationInvalid: Failed to load configuration: ", 0), 0u)
      << error;
  // One first attempt and three more, after which the run gives up.
  EXPECT_EQ(service.requests("/v3.6/sdk/configurations").size(), 4u);
  EXPECT_EQ(face->calls().size(), 0u) << "nothing further runs";
}

TEST_F(StartUpFlow, ANewStartStopsTheRunThatPollsAndNothingMoreIsAsked) {
  addRun({sandbox::SandboxRunState{"running", std::nullopt, {}}});
  startAndPresent(workflowRun());
  // The run must really be polling before the next start; otherwise there would be nothing to stop
  // and the test would pass without showing it.
  ASSERT_TRUE(pumpUntil([&] { return service.requests(kRunPath).size() >= 1; }));

  // A malformed token is the simplest second start, as it ends without a request of its own and so
  // leaves the count of polls undisturbed.
  container->startSDK(
      std::make_shared<portica::TalvenParameters>("not-a-token", portica::Configuration{}),
      recorded.callbacks());
  // Counted after startSDK has returned, when the earlier run must already have been told to stop.
  // At one poll a second, the 2.5 s pause would bring at least two more from a run still alive,
  // while the limit of one allows just for a request already on its way.
  const auto polls = service.requests(kRunPath).size();
  // The run polled every second; a request under way may still arrive.
  std::this_thread::sleep_for(2500ms);
  EXPECT_LE(service.requests(kRunPath).size(), polls + 1);
  // The stopped run's host hears it was left, then the new one's failure.
  ASSERT_TRUE(pumpUntil([&] { return outcomes(recorded).size() >= 2; }));
  EXPECT_EQ(outcomes(recorded), (std::vector<std::string>{"exit UserExit", "error invalidToken"}));
}

// The service reports "running" for good, so this run would not end by itself. Releasing the
// container must therefore stop it and not wait for its result, and the host hears nothing of it.
TEST_F(StartUpFlow, TearingDownWithAWaitingRunReturns) {
  addRun({sandbox::SandboxRunState{"running", std::nullopt, {}}});
  startAndPresent(workflowRun());
  ASSERT_TRUE(pumpUntil([&] { return service.requests(kRunPath).size() >= 1; }));
  container.reset();
  EXPECT_TRUE(outcomes(recorded).empty());
}

// The service over TLS with a certificate of its own, which the run's
// session trusts; the integrator's pins decide.
class StartUpPinnedFlow : public StartUpFlow {
 protected:
  // TLS has to come first: the base fixture starts the service without it when it finds no port in
  // use.
  void SetUp() override {
    service.startTLS(*certificate);
    StartUpFlow::SetUp();
    // Builds the run's usual configuration from its pins and adds the test's certificate
    // authority. Ordinary trust then succeeds in both tests, so the pin alone decides between
    // them. The closure copies the file's path and keeps no reference to the fixture.
    platform::di::ParameterFactory<SessionPins, platform::URLSessionConfiguration>(
        manager, "sessionConfiguration", {})
        .registerClosure([file = certificate->certificateFile](SessionPins pins) {
          auto configuration = sessionConfiguration(pins.publicKeyHashes, pins.hosts);
          configuration.trustedCertificateAuthorityFile = file;
          return configuration;
        });
    // Leaves out the pauses between attempts here as well, so a refused connection ends the run
    // quickly.
    platform::di::Factory<std::shared_ptr<const NetworkOperationExecuting>>(
        manager, "networkOperationExecutor", {})
        .registerClosure([] {
          return std::make_shared<const NetworkOperationExecutor>(
              [](std::chrono::nanoseconds, std::stop_token) {});
        });
  }

  // Gives the run a list with this one pin, so no other entry can match in its place.
  static portica::Configuration pinned(std::string pin) {
    portica::Configuration configuration;
    configuration.certificatePinning = portica::CertificatePinning{{std::move(pin)}};
    return configuration;
  }

  platform::testing::TemporaryCertificate certificate;
};

TEST_F(StartUpPinnedFlow, AWrongPinEndsTheRunWithCertificatePinningFailed) {
  startAndPresent(classicRun(pinned("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=")));
  ASSERT_TRUE(runEnded(1));
  EXPECT_EQ(outcomes(recorded), std::vector<std::string>{"error certificatePinningFailed"});
  // The connection is refused during the TLS handshake, before any HTTP request is sent, so the
  // service has nothing to record.
  EXPECT_TRUE(service.requests().empty());
}

// The counterpart of the wrong pin: certificate, trust and run are the same and the pin matches.
// It shows that the failure above isn't caused by a service that can't be reached over TLS.
TEST_F(StartUpPinnedFlow, TheRightPinLetsTheRunGoOn) {
  startAndPresent(classicRun(pinned(certificate->publicKeyPin)));
  ASSERT_TRUE(runEnded(1));
  EXPECT_EQ(outcomes(recorded), std::vector<std::string>{"complete"});
}

// Fonts are the platform's edge: a stand-in registrar answers for it.
class ScriptedFontRegistrar final : public RemoteFontRegistrar {
 public:
  // The base gets neither a downloader nor a logger. That works because the one method used by the
  // run is overridden below and touches neither of them.
  explicit ScriptedFontRegistrar(std::vector<portica::SdkFont> registered)
      : RemoteFontRegistrar(nullptr, nullptr), registered_(std::move(registered)) {}
  std::vector<portica::SdkFont> downloadAndRegister(const std::vector<portica::SdkFont>& fonts,
                                                    std::stop_token) override {
    // Adds the number of fonts and not of calls, so a run with two fonts adds 2. The counter is
    // atomic because a run may ask from another thread than the test's.
    asked += static_cast<int>(fonts.size());
    // The answer is fixed by the test and doesn't depend on the fonts asked for.
    return registered_;
  }
  std::atomic<int> asked = 0;

 private:
  std::vector<portica::SdkFont> registered_;
};

class StartUpFonts : public StartUpFlow {
 protected:
  // Two fonts without sources, in the order Inter, Lora. The scripted registrar downloads nothing,
  // so the names are enough.
  std::shared_ptr<const portica::SdkParameters> runWithFonts() const {
    portica::Configuration configuration;
    configuration.theme = portica::Theme{};
    configuration.theme->resources = portica::Resources{};
    configuration.theme->resources->fonts = {portica::SdkFont{"Inter", {}},
                                             portica::SdkFont{"Lora", {}}};
    return classicRun(std::move(configuration));
  }

  // Must be called before the start, since the run takes its registrar from the manager. The
  // caller keeps the returned pointer to read how many fonts were asked for.
  std::shared_ptr<ScriptedFontRegistrar> useRegistrar(std::vector<portica::SdkFont> registered) {
    auto registrar = std::make_shared<ScriptedFontRegistrar>(std::move(registered));
    platform::di::Factory<std::shared_ptr<RemoteFontRegistrar>>(manager, "remoteFontRegistrar", {})
        .registerClosure([registrar] { return registrar; });
    return registrar;
  }
};

// The theme lists Inter first but just Lora is registered, so a name taken from the theme and not
// from the registrar's answer would show up as Inter.
TEST_F(StartUpFonts, TheFirstRegisteredFontNamesTheRunsFont) {
  const auto registrar = useRegistrar({portica::SdkFont{"Lora", {}}});
  startAndPresent(runWithFonts());
  ASSERT_TRUE(runEnded(1));
  EXPECT_EQ(registrar->asked, 2);
  EXPECT_EQ(container->resolvedFontName()(), "Lora");
}

// Both fonts were asked for and none came, so the name stays empty and isn't filled with a family
// from the theme that can't be drawn.
TEST_F(StartUpFonts, NoneRegisteredLeavesNoFontName) {
  const auto registrar = useRegistrar({});
  startAndPresent(runWithFonts());
  ASSERT_TRUE(runEnded(1));
  EXPECT_EQ(registrar->asked, 2);
  EXPECT_EQ(container->resolvedFontName()(), std::nullopt);
}

// The first run leaves "Lora" behind on purpose. If the second, which skips the download, didn't
// clear the name, the old one would still be there.
TEST_F(StartUpFonts, WithoutNativeModulesNothingIsDownloadedAndTheEarlierNameIsGone) {
  const auto registrar = useRegistrar({portica::SdkFont{"Lora", {}}});
  startAndPresent(runWithFonts());
  ASSERT_TRUE(runEnded(1));
  ASSERT_EQ(container->resolvedFontName()(), "Lora");

  // Replaces the list of registered modules by an empty one between the two runs; the registrar
  // stays in place, so a download would be counted.
  platform::di::Factory<PXFlexModuleRegistration::Modules>(manager, "registeredModules", {})
      .registerClosure([] { return PXFlexModuleRegistration::Modules{}; });
  startAndPresent(runWithFonts());
  // Waits for the second run to end but doesn't ask how: its outcome without a module is not the
  // subject here.
  ASSERT_TRUE(runEnded(2));
  EXPECT_EQ(registrar->asked, 2) << "asked in the first run only";
  EXPECT_EQ(container->resolvedFontName()(), std::nullopt);
}

// The real registrar, downloader and fonts: the theme's font comes from the
// service and the run's text is drawn with it.
TEST_F(StartUpFonts, AThemeFontFromTheServiceIsTheRunsFontAndTextIsDrawnWithIt) {
  const std::string family = "Kit Start Mono";
  const std::string postScriptName = "KitStartMono-Oblique";
  // A bundled font is given a family and a PostScript name of its own, so no font installed on the
  // machine can be mistaken for the downloaded one.
  const auto bytes = kit::testing::renamedFont(
      kit::testing::readFontFile(kit::testing::kSmallDejaVuFontFile), family, postScriptName);
  // Built from a pair of iterators because font data contains zero bytes, at which a string made
  // from a plain pointer would end.
  sandbox::ScriptedResponse font(200, std::string(bytes.begin(), bytes.end()));
  font.contentType = "font/ttf";
  service.script("GET", "/fonts/brand.ttf", {font});
  // An empty directory for each test, so the font has to come from the service and not from a file
  // that an earlier run cached. It must exist until the run has ended.
  kit::testing::TemporaryDirectory caches;
  const auto logger = std::make_shared<start_up_testing::RecordingLogger>();
  const auto registrar =
      std::make_shared<RemoteFontRegistrar>(std::make_shared<URLSessionFontDownloader>(), logger,
                                            std::make_shared<platform::FileManager>(caches.path()));
  platform::di::Factory<std::shared_ptr<RemoteFontRegistrar>>(manager, "remoteFontRegistrar", {})
      .registerClosure([registrar] { return registrar; });
  portica::Configuration configuration;
  configuration.theme = portica::Theme{};
  configuration.theme->resources = portica::Resources{};
  configuration.theme->resources->fonts = {
      portica::SdkFont{"Brand",
                       {{portica::ResourceLocation::remote(service.baseURL() + "/fonts/brand.ttf"),
                         portica::FontFormat::ttf}}}};
  // Registered fonts belong to the process, so this makes sure that the name isn't known yet and
  // the run itself brings it in.
  ASSERT_FALSE(platform::ui::fontNameExists(postScriptName));

  startAndPresent(classicRun(std::move(configuration)));
  ASSERT_TRUE(runEnded(1));

  EXPECT_EQ(outcomes(recorded), std::vector<std::string>{"complete"});
  const auto name = container->resolvedFontName()();
  // The run's font is named by the PostScript name in the file, not by "Brand" from the theme nor
  // by the family. The logger's records are printed because a failed download ends up there and
  // not in the outcome.
  ASSERT_EQ(name, postScriptName) << ::testing::PrintToString(logger->records());
  // The font is monospaced, the system's sans-serif is not: equal widths
  // show that text in the run's font is drawn with the downloaded font.
  const platform::ui::PangoTextMeasurer measurer;
  platform::ui::TextStyle style;
  style.family = *name;
  EXPECT_EQ(measurer.measure("iiii", style, std::nullopt).width,
            measurer.measure("MMMM", style, std::nullopt).width);
  // An empty family selects the system's font. The same two texts must now differ in width, which
  // proves that the equal widths above are due to the font and not to the measurer.
  style.family = "";
  EXPECT_NE(measurer.measure("iiii", style, std::nullopt).width,
            measurer.measure("MMMM", style, std::nullopt).width);
}

// Font sources that send a byte now and then: the run waits for the theme's
// font no longer than the registrar's time limit, for all the sources
// together, and then goes on in the system font. The limit runs on a virtual
// clock, moved on once the first source is being downloaded.
TEST_F(StartUpFonts, SlowFontSourcesHoldTheRunNoLongerThanTheTimeLimit) {
  const auto bytes =
      kit::testing::renamedFont(kit::testing::readFontFile(kit::testing::kSmallDejaVuFontFile),
                                "Kit Slow Mono", "KitSlowMono-Oblique");
  sandbox::ScriptedResponse dripping(200, std::string(bytes.begin(), bytes.end()));
  dripping.contentType = "font/ttf";
  // One byte a second keeps the download moving without letting it finish within the test. A
  // timeout that waits for silence would thus not end it; a limit on the total time does.
  dripping.dripInterval = 1s;
  dripping.dripSize = 1;
  service.script("GET", "/fonts/first.ttf", {dripping});
  service.script("GET", "/fonts/second.ttf", {dripping});
  // Shared with the registrar's timer below, which puts its work on this clock. The limit
  // therefore passes when the test moves the clock, and no real waiting is needed.
  const auto clock = std::make_shared<platform::ui::VirtualClock>();
  kit::testing::TemporaryDirectory caches;
  const auto logger = std::make_shared<start_up_testing::RecordingLogger>();
  const auto registrar = std::make_shared<RemoteFontRegistrar>(
      std::make_shared<URLSessionFontDownloader>(), logger,
      std::make_shared<platform::FileManager>(caches.path()),
      [clock](std::chrono::nanoseconds delay, std::function<void()> work) {
        clock->schedule(delay, std::move(work));
      });
  platform::di::Factory<std::shared_ptr<RemoteFontRegistrar>>(manager, "remoteFontRegistrar", {})
      .registerClosure([registrar] { return registrar; });
  portica::Configuration configuration;
  configuration.theme = portica::Theme{};
  configuration.theme->resources = portica::Resources{};
  const auto source = [&](const std::string& path) {
    return portica::FontSource{portica::ResourceLocation::remote(service.baseURL() + path),
                               portica::FontFormat::ttf};
  };
  // One font with two sources: if the first fails, the second is the next to try. That makes it
  // possible to see whether the limit applies to each source or to both together.
  configuration.theme->resources->fonts = {
      portica::SdkFont{"Brand", {source("/fonts/first.ttf"), source("/fonts/second.ttf")}}};

  startAndPresent(classicRun(std::move(configuration)));
  // The limit is set before the first source is asked for.
  ASSERT_TRUE(pumpUntil([&] { return service.requests("/fonts/first.ttf").size() == 1; }));
  // Moving the clock before the timer was set would have no effect on it, hence the wait for the
  // first request. The step is exactly the limit, which is enough for the timer to fire.
  clock->advance(RemoteFontRegistrar::kTimeLimit);
  ASSERT_TRUE(runEnded(1));

  EXPECT_EQ(outcomes(recorded), std::vector<std::string>{"complete"});
  // A font that doesn't arrive is no failure of the run: it completes, just without a font name.
  EXPECT_EQ(container->resolvedFontName()(), std::nullopt);
  // The time was used up by the first source, so the second is not even asked; a limit for each
  // source would have led to a request here.
  EXPECT_TRUE(service.requests("/fonts/second.ttf").empty());
  // The whole list is compared, so the limit must be logged as a single warning for the font and
  // not as one for each source.
  EXPECT_EQ(logger->records(),
            std::vector<std::string>{
                "warning Failed to download remote font 'Brand': no font within 10 s"});
  // The bytes that had arrived by then must not be registered as a font.
  EXPECT_FALSE(platform::ui::fontNameExists("KitSlowMono-Oblique"));
}

}  // namespace
}  // namespace core::start_up_flow_test
