// The common container's networking, device and application services:
// clients over one session and one pair of coders, what the kit tells the
// service about itself, the run's certificate pins against the local service
// over TLS, and the scopes.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Core/assembly/common_container.h"
#include "Core/assembly/flow_scope.h"
#include "Core/foundation/json_coders.h"
#include "Core/network/network_operation_executor.h"
#include "Core/network/sdk_config_request.h"
#include "Core/network/session_configuration.h"
#include "Core/network/tests/network_test_support.h"
#include "platform/di/container_manager.h"
#include "public-api/classic_parameters.h"
#include "tests/support/row_name.h"
#include "tests/support/temporary_directory.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace core::common_network_test {

using core::testing::DocumentUpload;
using core::testing::failureOf;

// A container for one run of the token, with the integrator's pins.
std::shared_ptr<CommonContainer> makeContainer(
    const std::shared_ptr<platform::di::ContainerManager>& manager, const SDKToken& token,
    std::optional<portica::CertificatePinning> pins = std::nullopt) {
  // Leaving the pins empty means that the run does no pinning. Pinning that is present but lists
  // no keys is a different configuration, and the malformed-pin cases show that it refuses every
  // server.
  portica::Configuration configuration;
  configuration.certificatePinning = std::move(pins);
  auto parameters = std::make_shared<const portica::ClassicParameters>(
      token.rawToken, std::vector<std::shared_ptr<const portica::Step>>{},
      std::move(configuration));
  // Copies the token, so a fixture can build several runs from the same one.
  return std::make_shared<CommonContainer>(manager, token, std::move(parameters), false, false,
                                           nullptr, nullptr);
}

// Counts the calls of what it wraps.
template <class T>
std::function<T()> counted(std::shared_ptr<std::atomic<int>> calls, std::function<T()> make) {
  // The counter is shared by pointer, so every copy of the returned function adds to the same
  // number and the test can read it after the container has taken its copy.
  return [calls, make] {
    ++*calls;
    return make();
  };
}

// Every test's container manager is its own; a run's sessions keep their
// connections open until the manager lets them go, so that happens before
// the service stops.
class CommonNetworkFixture : public ::testing::Test {
 protected:
  // A reset without a scope also empties the process-wide scope, where the session is kept.
  // Resetting only the run scope would leave the session and its connections alive when the
  // service stops.
  void TearDown() override {
    manager->reset();
    service.stop();
  }

  // A new run: the run scope emptied, a container for it, and retries
  // that do not wait.
  std::shared_ptr<CommonContainer> newRun(
      std::optional<portica::CertificatePinning> pins = std::nullopt) {
    // The session is not a run service, so it can survive this reset. The pin tests depend on that
    // when they check whether a later run receives an earlier run's session.
    manager->reset(flow());
    auto container = makeContainer(manager, token, std::move(pins));
    // Registered for each new container, so a request that is retried records its waits in the
    // fixture's sleeper and the test does not slow down.
    container->networkOperationExecutor().registerClosure(
        [sleeper = sleeper.sleeper()]() -> std::shared_ptr<const NetworkOperationExecuting> {
          return std::make_shared<const NetworkOperationExecutor>(sleeper);
        });
    return container;
  }

  std::shared_ptr<platform::di::ContainerManager> manager =
      std::make_shared<platform::di::ContainerManager>();
  sandbox::SandboxService service;
  // Filled in by the derived fixtures once the service has an address, so newRun may be called
  // only after their SetUp.
  SDKToken token;
  core::testing::RecordingSleeper sleeper;
};

class CommonNetworkClientsTest : public CommonNetworkFixture {
 protected:
  // The service starts first because the token carries its address. The one scripted answer also
  // serves tests that send the configuration request twice.
  void SetUp() override {
    service.start();
    token = core::testing::makeToken(service.baseURL());
    service.script("POST", "/v3.6/sdk/configurations",
                   {{200, R"({"sdk_features":{"disable_essential_analytics":true}})"}});
  }
};

TEST_F(CommonNetworkClientsTest, TwoClientsShareOneSessionAndOnePairOfCoders) {
  auto container = newRun();
  auto encoders = std::make_shared<std::atomic<int>>(0);
  auto decoders = std::make_shared<std::atomic<int>>(0);
  auto configurations = std::make_shared<std::atomic<int>>(0);
  // The counting closures are registered before the first client is resolved. Coders or a session
  // built earlier would be cached already, and the counters would not see them.
  container->encoder().registerClosure(counted<platform::JSONEncoder>(encoders, snakeEncoder));
  container->decoder().registerClosure(counted<platform::JSONDecoder>(decoders, snakeDecoder));
  container->sessionConfiguration().registerClosure([configurations](SessionPins pins) {
    ++*configurations;
    return sessionConfiguration(pins.publicKeyHashes, pins.hosts);
  });

  const auto first = container->pralixNetworking()();
  const auto second = container->pralixNetworking()();
  // The clients are separate objects, yet two clients and two requests lead to one encoder, one
  // decoder and one session configuration. A count of 2 would mean that each client builds its
  // own.
  EXPECT_NE(first, second);
  for (const auto& client : {first, second}) {
    EXPECT_TRUE(
        client->send<SDKConfigResponse>(SDKConfigRequest()).sdkFeatures.disableEssentialAnalytics);
  }
  EXPECT_EQ(container->session()(), container->session()());
  EXPECT_EQ(*encoders, 1);
  EXPECT_EQ(*decoders, 1);
  EXPECT_EQ(*configurations, 1);
}

TEST_F(CommonNetworkClientsTest, BodiesAreSnakeCaseUnlessTheCallerGivesAnEncoder) {
  auto container = newRun();
  container->pralixNetworking()()->send<SDKConfigResponse>(SDKConfigRequest());
  // The plain encoder leaves member names as they are, so the same request carries sdkSource here
  // and sdk_source from the default client.
  const auto withPlainEncoder = container->pralixNetworkingWithEncoder()(platform::JSONEncoder());
  // The caller's encoder writes the body; the shared decoder still reads
  // the snake-case answer.
  EXPECT_TRUE(withPlainEncoder->send<SDKConfigResponse>(SDKConfigRequest())
                  .sdkFeatures.disableEssentialAnalytics);

  const auto received = service.requests("/v3.6/sdk/configurations");
  ASSERT_EQ(received.size(), 2u);
  EXPECT_NE(received[0].body.find(R"("sdk_source":"pralix-ios-sdk")"), std::string::npos)
      << received[0].body;
  EXPECT_NE(received[1].body.find(R"("sdkSource":"pralix-ios-sdk")"), std::string::npos)
      << received[1].body;
  // Choosing another encoder must change only the body; the request still carries the run's token.
  EXPECT_EQ(received[1].header("Authorization"), "Bearer " + token.rawToken);
}

TEST_F(CommonNetworkClientsTest, EachUploadReportsTheSystemVersionOfItsMoment) {
  kit::testing::TemporaryDirectory directory;
  const auto osRelease = directory.path() / "os-release";
  // Opening the stream replaces the file's old content, and the temporary stream is closed at the
  // end of the statement. The version is therefore on disk before the next upload reads it.
  const auto writeVersion = [&](const std::string& version) {
    std::ofstream(osRelease) << "NAME=\"Test OS\"\nVERSION_ID=" << version << "\n";
  };
  auto container = newRun();
  container->device().registerClosure(
      [osRelease] { return std::make_shared<platform::Device>(osRelease); });
  // Builder and client are resolved once, before the file has been written for the first time. A
  // version captured at this point could match neither upload.
  const auto builder = container->uploadParameterBuilder()();
  const auto client = container->pralixNetworking()();
  const auto upload = [&] {
    // The parameters are requested for each upload. This call is where the current version enters
    // the form, so keeping its result across uploads would repeat 1.0 in the second one.
    FormData form(platform::UUID(), builder->getParameters());
    form.add(InputStreamUtility::Source::data(platform::Data::fromString("photo")), "file",
             "front.jpg", FormData::MimeType::image(FormData::MimeType::ImageType::jpeg));
    client->send<VoidResponse>(DocumentUpload(form));
  };

  writeVersion("1.0");
  upload();
  writeVersion("2.0");
  upload();

  const auto received = service.requests("/v3.6/documents");
  ASSERT_EQ(received.size(), 2u);
  std::vector<std::string> metadata;
  for (const auto& request : received) {
    std::map<std::string, std::string> parts;
    for (const auto& part : request.parts) parts[part.name] = part.content;
    EXPECT_EQ(parts["sdk_source"], "pralix-ios-sdk");
    EXPECT_EQ(parts["sdk_version"], "100.16.0");
    metadata.push_back(parts["sdk_metadata"]);
  }
  // Only the release file is replaced for this device; the model still comes from the machine
  // running the test, so it is read here instead of being written into the expected text.
  const std::string model = platform::Device::current()->modelIdentifier();
  // Compares the metadata as text, which also fixes the order of its members and the absence of
  // spaces. The two entries may differ only in the version, first 1.0 and then 2.0.
  EXPECT_EQ(metadata,
            (std::vector<std::string>{
                R"({"system":{"model":")" + model + R"(","os":"Test OS","os_version":"1.0"}})",
                R"({"system":{"model":")" + model + R"(","os":"Test OS","os_version":"2.0"}})",
            }));
}

TEST_F(CommonNetworkClientsTest, EveryRunReportsTheKitsVersionAndSource) {
  // The second pass follows a reset of the run scope, so the values must not depend on something
  // that only the first run set up.
  for (int run = 0; run < 2; ++run) {
    auto container = newRun();
    EXPECT_EQ(container->sdkVersion()(), "100.16.0");
    const SDKConfigRequestDTO info = container->sdkInfo()();
    EXPECT_EQ(info.sdkSource, "pralix-ios-sdk");
    EXPECT_EQ(info.sdkVersion, "100.16.0");
    EXPECT_EQ(info.sdkMetadata.system.osVersion, platform::Device::current()->systemVersion());
  }
}

// --- Certificate pins of the run ---

// The local service over TLS with a certificate made for the test; the
// sessions trust it as their authority, as a host with its own would by a
// registration on `sessionConfiguration`.
class CommonNetworkPinsFixture : public CommonNetworkFixture {
 protected:
  void SetUp() override {
    // The certificate is made before the service starts with it, and the token is built from the
    // address of the running service, so the API host is the one that presents this certificate.
    certificate = sandbox::SandboxCertificate::make(directory.path().string());
    service.startTLS(certificate);
    token = core::testing::makeToken(service.baseURL());
  }

  // No value means a run without pinning, while an empty list means pinning without any key. The
  // two must stay distinct, because the first accepts the server and the second refuses it.
  std::shared_ptr<CommonContainer> pinnedRun(std::optional<std::vector<std::string>> pins) {
    auto container =
        newRun(pins ? std::optional(portica::CertificatePinning{*pins}) : std::nullopt);
    container->sessionConfiguration().registerClosure(
        [this, file = certificate.certificateFile](SessionPins pins) {
          {
            // The lock covers only the recording and is released before the configuration is
            // built. Each entry stands for one session being configured, so the length of the list
            // tells how many sessions were made.
            std::lock_guard lock(mutex);
            configured.push_back(pins);
          }
          auto configuration = sessionConfiguration(pins.publicKeyHashes, pins.hosts);
          configuration.trustedCertificateAuthorityFile = file;
          return configuration;
        });
    return container;
  }

  // What sending the configuration request through the run's API client
  // threw, if anything.
  static std::exception_ptr send(const CommonContainer& container) {
    // The failure is returned, not thrown, so a null result means the request went through.
    // Resolving the client happens inside the closure, so an error from building the session is
    // captured as well.
    return failureOf(
        [&] { container.pralixNetworking()()->send<VoidResponse>(SDKConfigRequest()); });
  }

  // Returns a copy taken under the lock, so callers can inspect the list while a session may still
  // add to it.
  std::vector<SessionPins> sessionsConfigured() {
    std::lock_guard lock(mutex);
    return configured;
  }

  // Accepted as a pin but not the certificate's. Beside the right pin it does no harm, unlike the
  // malformed pins, which make the whole list refuse.
  const std::string otherPin = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";
  kit::testing::TemporaryDirectory directory;
  sandbox::SandboxCertificate certificate;
  std::mutex mutex;
  std::vector<SessionPins> configured;
};

class CommonNetworkPinsTest : public CommonNetworkPinsFixture {};

TEST_F(CommonNetworkPinsTest, TheRightPinPassesAndAWrongOneFailsAsAPinningFailure) {
  // The right pin comes second on purpose: one match anywhere in the list is enough, and a check
  // of only the first entry would fail here.
  EXPECT_EQ(send(*pinnedRun(std::vector{otherPin, certificate.publicKeyPin})), nullptr);
  ASSERT_EQ(sessionsConfigured().size(), 1u);
  EXPECT_EQ(sessionsConfigured()[0].hosts, std::vector<std::string>{"127.0.0.1"});
  // Taken before the wrong run so that the comparison after it shows that the refused request
  // never reached the service, not just that the client reported an error.
  const auto served = service.requests().size();

  const auto wrongRun = pinnedRun(std::vector{otherPin});
  EXPECT_TRUE(isCertificatePinningFailure(send(*wrongRun)));
  EXPECT_EQ(service.requests().size(), served);

  // The pins hold for the token's API host only.
  service.script("GET", "/elsewhere", {{200}});
  // The same service under another host name. The run still has only the wrong pin, so the request
  // can succeed only because this name is not among the pinned hosts.
  const auto localhost = "https://localhost:" + std::to_string(service.port());
  EXPECT_EQ(failureOf([&] {
              wrongRun->networking()()->send<VoidResponse>(
                  {.path = "/elsewhere", .host = RequestHost::custom(localhost)});
            }),
            nullptr);
}

TEST_F(CommonNetworkPinsTest, APinnedRunNeverReusesAnEarlierUnpinnedSession) {
  const auto unpinned = pinnedRun(std::nullopt);
  // The request has to succeed first, so that the session exists and has had a connection to the
  // service before the pinned run begins.
  ASSERT_EQ(send(*unpinned), nullptr);
  const auto unpinnedSession = unpinned->session()();
  const auto pinned = pinnedRun(std::vector{otherPin});
  // A kept-alive connection of the earlier session would carry the request
  // past the pins.
  EXPECT_TRUE(isCertificatePinningFailure(send(*pinned)));
  // A different session object is required, not only a failed request, since sessions outlive the
  // run and could otherwise be handed on with the old pins.
  EXPECT_NE(pinned->session()(), unpinnedSession);
}

// The session is chosen by its pins and not by the run. Two runs with the same single pin
// configure one session; adding a second pin to the list makes another, so the count goes from 1
// to 2.
TEST_F(CommonNetworkPinsTest, RunsWithEqualPinsShareOneSession) {
  const auto first = pinnedRun(std::vector{certificate.publicKeyPin});
  ASSERT_EQ(send(*first), nullptr);
  const auto firstSession = first->session()();
  const auto second = pinnedRun(std::vector{certificate.publicKeyPin});
  ASSERT_EQ(send(*second), nullptr);
  EXPECT_EQ(second->session()(), firstSession);
  EXPECT_EQ(sessionsConfigured().size(), 1u);

  const auto other = pinnedRun(std::vector{certificate.publicKeyPin, otherPin});
  EXPECT_NE(other->session()(), firstSession);
  EXPECT_EQ(sessionsConfigured().size(), 2u);
}

struct MalformedPinsCase {
  std::string name;
  std::vector<std::string> pins;
  // Puts the certificate's own pin in front of the listed ones, which is known only once the
  // fixture has made the certificate.
  bool withTheRightPin = false;
};

class CommonNetworkMalformedPinsTest : public CommonNetworkPinsFixture,
                                       public ::testing::WithParamInterface<MalformedPinsCase> {};

// A malformed entry must not be skipped. Dropping it could leave a list that is empty or weaker
// than the integrator asked for, so the whole list refuses, even when the right pin is in it.
TEST_P(CommonNetworkMalformedPinsTest, RefuseEveryServer) {
  auto pins = GetParam().pins;
  if (GetParam().withTheRightPin) pins.insert(pins.begin(), certificate.publicKeyPin);
  EXPECT_TRUE(isCertificatePinningFailure(send(*pinnedRun(pins))));
  EXPECT_TRUE(service.requests().empty());
}

// The third case separates this from an ordinary mismatch: its valid pin alone would let the
// request through. The last has no keys at all and must still refuse instead of counting as a run
// without pinning.
INSTANTIATE_TEST_SUITE_P(Pins, CommonNetworkMalformedPinsTest,
                         ::testing::Values(MalformedPinsCase{"notBase64", {"not a pin"}},
                                           MalformedPinsCase{"notThirtyTwoBytes", {"AAAA"}},
                                           MalformedPinsCase{
                                               "besideTheRightPin", {"not a pin"}, true},
                                           MalformedPinsCase{"pinningWithoutKeys", {}}),
                         kit::testing::RowName());

// Reads only the session's configuration, so no service is running. The pinned host is the token's
// host name without scheme or port.
TEST(CommonNetworkSessionTest, TheRunsSessionIsEphemeralWithItsPinsForTheApiHost) {
  auto manager = std::make_shared<platform::di::ContainerManager>();
  const auto token = core::testing::makeToken("https://127.0.0.1:9");
  const auto pin = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";
  const auto configuration = makeContainer(manager, token, portica::CertificatePinning{{pin}})
                                 ->session()()
                                 ->configuration();
  EXPECT_EQ(configuration.timeoutIntervalForRequest, std::chrono::seconds(60));
  EXPECT_EQ(configuration.pinnedPublicKeyHashes, std::vector<std::string>{pin});
  EXPECT_EQ(configuration.pinnedHosts, std::vector<std::string>{"127.0.0.1"});

  // The pinned session may still be held by the manager after this reset. The unpinned run must
  // nevertheless get a configuration with no pins, while the timeout of 60 seconds stays the same.
  manager->reset(flow());
  const auto unpinned = makeContainer(manager, token)->session()()->configuration();
  EXPECT_TRUE(unpinned.pinnedPublicKeyHashes.empty());
  EXPECT_EQ(unpinned.timeoutIntervalForRequest, std::chrono::seconds(60));
  manager->reset();
}

// --- Scopes ---

enum class Lifetime { newEachTime, oneEachRun, oneForTheProcess };

struct ScopeCase {
  std::string name;
  // Results are erased to a common pointer type because the rows resolve unrelated services; the
  // test compares nothing but their addresses.
  std::function<std::shared_ptr<const void>(const CommonContainer&)> resolve;
  Lifetime lifetime;
};

class CommonNetworkScopesTest : public ::testing::TestWithParam<ScopeCase> {};

TEST_P(CommonNetworkScopesTest, HoldAcrossResolutionsAndRunsAsTheirScopeSays) {
  auto manager = std::make_shared<platform::di::ContainerManager>();
  const auto token = core::testing::makeToken("https://127.0.0.1:9");
  const auto& resolve = GetParam().resolve;
  auto container = makeContainer(manager, token);
  // The first two results stay held while the later one is made, so a new object cannot take over
  // the address of a released one and look identical.
  const auto first = resolve(*container);
  const auto again = resolve(*container);
  manager->reset(flow());
  container = makeContainer(manager, token);
  const auto nextRun = resolve(*container);

  // Services built each time are compared only within the run. The other two lifetimes both
  // require a match within the run and differ only in what the reset of the run scope does to
  // them.
  switch (GetParam().lifetime) {
    case Lifetime::newEachTime:
      EXPECT_NE(first, again);
      break;
    case Lifetime::oneEachRun:
      EXPECT_EQ(first, again);
      EXPECT_NE(first, nextRun);
      break;
    case Lifetime::oneForTheProcess:
      EXPECT_EQ(first, again);
      EXPECT_EQ(first, nextRun);
      break;
  }
  manager->reset();
}

// The session row has no pins in either run, so the same session is expected after the reset. In
// this table dataSigner alone is tied to the run and must be new afterwards.
INSTANTIATE_TEST_SUITE_P(
    Keys, CommonNetworkScopesTest,
    ::testing::Values(ScopeCase{"pralixNetworking",
                                [](const auto& c) { return c.pralixNetworking()(); },
                                Lifetime::newEachTime},
                      ScopeCase{"networking", [](const auto& c) { return c.networking()(); },
                                Lifetime::newEachTime},
                      ScopeCase{"networkOperationExecutor",
                                [](const auto& c) { return c.networkOperationExecutor()(); },
                                Lifetime::newEachTime},
                      ScopeCase{"defaultApiHeadersProvider",
                                [](const auto& c) { return c.defaultApiHeadersProvider()(); },
                                Lifetime::newEachTime},
                      ScopeCase{"dataSigner", [](const auto& c) { return c.dataSigner()(); },
                                Lifetime::oneEachRun},
                      ScopeCase{"session", [](const auto& c) { return c.session()(); },
                                Lifetime::oneForTheProcess},
                      ScopeCase{"networkInfoProvider",
                                [](const auto& c) { return c.networkInfoProvider()(); },
                                Lifetime::oneForTheProcess},
                      ScopeCase{"integrationMetadataProvider",
                                [](const auto& c) { return c.integrationMetadataProvider()(); },
                                Lifetime::oneForTheProcess}),
    kit::testing::RowName());

// Covers a lifetime that the table cannot express: the manager remembers the builder without
// owning it, so the object lives exactly as long as somebody outside holds it.
TEST(CommonNetworkSharedScopeTest, TheUploadParameterBuilderIsSharedWhileSomeoneHoldsIt) {
  auto manager = std::make_shared<platform::di::ContainerManager>();
  const auto token = core::testing::makeToken("https://127.0.0.1:9");
  auto held = makeContainer(manager, token)->uploadParameterBuilder()();
  manager->reset(flow());
  // Not a run's: a later run gets the same builder while it is held.
  EXPECT_EQ(makeContainer(manager, token)->uploadParameterBuilder()(), held);

  // The weak pointer expires as soon as the test lets go, which shows that the manager has no
  // owning reference. The next resolution must then build a new one instead of returning an empty
  // pointer.
  const std::weak_ptr<const UploadParameterBuilder> released = held;
  held.reset();
  EXPECT_TRUE(released.expired());
  EXPECT_NE(makeContainer(manager, token)->uploadParameterBuilder()(), nullptr);
  manager->reset();
}

// The platform objects are compared by address, so the container must hand out the shared
// instances and not equal copies. The main bundle comes back as a value, so its path is compared
// instead.
TEST(CommonNetworkPlatformObjectsTest, AreThePlatformsOwn) {
  auto manager = std::make_shared<platform::di::ContainerManager>();
  const auto container = makeContainer(manager, core::testing::makeToken("https://127.0.0.1:9"));
  EXPECT_EQ(container->screen()(), platform::Screen::main());
  EXPECT_EQ(container->device()(), platform::Device::current());
  EXPECT_EQ(container->application()(), &platform::ui::controllers::Application::shared());
  EXPECT_EQ(container->metricKitManager()(), platform::CrashDiagnosticsSource::shared());
  EXPECT_EQ(container->mainBundle()().bundlePath(), platform::Bundle::main().bundlePath());
}

}  // namespace core::common_network_test
