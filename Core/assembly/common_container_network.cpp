// Networking, device and application services of a run.

#include <string>
#include <utility>
#include <vector>

#include "Core/assembly/common_container.h"
#include "Core/assembly/flow_scope.h"
#include "Core/configuration/application_manifest_reader.h"
#include "Core/configuration/localization_info_provider.h"
#include "Core/configuration/nfc_availability_checker.h"
#include "Core/foundation/device_info.h"
#include "Core/foundation/json_coders.h"
#include "Core/network/data_signer.h"
#include "Core/network/default_api_headers.h"
#include "Core/network/network_client.h"
#include "Core/network/network_operation_executor.h"
#include "Core/network/network_reachability.h"
#include "Core/network/pralix_network_client.h"
#include "Core/network/sdk_constants.h"
#include "Core/network/session_configuration.h"
#include "Core/network/telephony_network_info.h"
#include "platform/http/url.h"

namespace core {

namespace {

using platform::di::Factory;
using platform::di::ParameterFactory;
using platform::di::Scope;

// Only named to make the reachability target; never contacted.
const char* const kReachabilityHostName = "example.com";

// The integrator's pins for the token's API host. Pinning asked for without
// a key, like a malformed key, lets no server through; a token URL without a
// host leaves every host pinned rather than none.
SessionPins runPins(const std::optional<portica::CertificatePinning>& pinning,
                    const std::string& apiURL) {
  // No pinning requested gives neither keys nor hosts, the one case in which the key list stays
  // empty.
  if (!pinning) return {};
  // Copies the integrator's keys and starts with no hosts. The keys are not checked here, so a
  // malformed one is passed on as it is.
  SessionPins pins{pinning->publicKeyHashes, {}};
  // Keeps "asked for without a key" apart from "not asked for", which would otherwise both be an
  // empty list. Zero keys become one blank entry that matches no server; two keys stay two.
  if (pins.publicKeyHashes.empty()) pins.publicKeyHashes.emplace_back();
  // Adds at most one host. A URL that cannot be parsed adds none, and the pins then apply to every
  // host instead of being dropped.
  if (auto url = platform::URL::fromString(apiURL)) pins.hosts.push_back(url->host());
  return pins;
}

}  // namespace

// --- API clients ---

Factory<std::shared_ptr<const PralixNetworking>> CommonContainer::pralixNetworking() const {
  // The client for ordinary service calls: the general snake encoder is filled in and the rest is
  // left to pralixNetworkingWithEncoder().
  return makeFactory<std::shared_ptr<const PralixNetworking>>(
             "pralixNetworking", [this] { return pralixNetworkingWithEncoder()(encoder()()); })
      .scope(Scope::unique());
}

// Wraps a plain network client with the token, default headers and workflow task ids. The caller's
// encoder reaches the inner client alone; the headers provider resolves the general encoder
// itself, so an analytics encoder does not change how headers are encoded.
ParameterFactory<platform::JSONEncoder, std::shared_ptr<const PralixNetworking>>
CommonContainer::pralixNetworkingWithEncoder() const {
  return makeParameterFactory<platform::JSONEncoder, std::shared_ptr<const PralixNetworking>>(
             "pralixNetworkingWithEncoder",
             [this](platform::JSONEncoder encoder) -> std::shared_ptr<const PralixNetworking> {
               // In the client's field order.
               auto networkClient = networkingWithEncoder()(std::move(encoder));
               // Each dependency gets its own statement because the order of evaluation within the
               // make_shared call below would be unspecified.
               auto token = sdkToken()();
               auto headers = defaultApiHeadersProvider()();
               auto taskIds = workflowTaskIdStore()();
               return std::make_shared<const PralixNetworkClient>(
                   std::move(networkClient), std::move(token), std::move(headers),
                   std::move(taskIds));
             })
      .scope(Scope::unique());
}

// The plain client without token, headers or task ids, using the general snake encoder.
Factory<std::shared_ptr<const Networking>> CommonContainer::networking() const {
  return makeFactory<std::shared_ptr<const Networking>>(
             "networking", [this] { return networkingWithEncoder()(encoder()()); })
      .scope(Scope::unique());
}

// Builds the client that both API client factories rest on. The encoder is the caller's choice,
// but the response decoder is always the snake one, so responses are decoded alike whichever
// encoder was passed.
ParameterFactory<platform::JSONEncoder, std::shared_ptr<const Networking>>
CommonContainer::networkingWithEncoder() const {
  return makeParameterFactory<platform::JSONEncoder, std::shared_ptr<const Networking>>(
             "networkingWithEncoder",
             [this](platform::JSONEncoder encoder) -> std::shared_ptr<const Networking> {
               // Clients are new on every resolution, while the session comes from the run's
               // cache, so they all send through one session with one set of pins.
               auto urlSession = session()();
               auto executor = networkOperationExecutor()();
               auto responseDecoder = decoder()();
               return std::make_shared<const NetworkClient>(
                   std::move(urlSession), std::move(executor), std::move(responseDecoder),
                   std::move(encoder));
             })
      .scope(Scope::unique());
}

// snakeEncoder is passed as the maker itself. Clients take the encoder by value, so moving their
// copy does not disturb the singleton.
Factory<platform::JSONEncoder> CommonContainer::encoder() const {
  return makeFactory<platform::JSONEncoder>("encoder", snakeEncoder).scope(Scope::singleton());
}

// Partner of encoder(); the two need matching key conventions for types that travel in both
// directions.
Factory<platform::JSONDecoder> CommonContainer::decoder() const {
  return makeFactory<platform::JSONDecoder>("decoder", snakeDecoder).scope(Scope::singleton());
}

// --- Session ---

// Once per run, from the process's sessions: the pins come with the run, so
// the session of an earlier run may not be the one this run must use.
Factory<std::shared_ptr<const platform::URLSession>> CommonContainer::session() const {
  // Two levels of reuse meet here: flow scope keeps the session for the run, and the singleton
  // store is asked by pins and can hand back a session from an earlier run.
  return makeFactory<std::shared_ptr<const platform::URLSession>>(
             "session",
             [this]() -> std::shared_ptr<const platform::URLSession> {
               // Without parameters there is no pinning, and runPins() returns empty pins. The
               // host comes from the token, so the token must be available before the first client
               // is resolved.
               const SessionPins pins =
                   runPins(sdkParameters_ ? sdkParameters_->configuration().certificatePinning
                                          : std::nullopt,
                           sdkToken()().jwtToken.urls.pralixApiUrl);
               // The maker is handed over instead of being run here, which leaves it to the store
               // whether a new session is needed. It captures pins by reference, so the store has
               // to call it before returning and must not keep it.
               return sessionStore()()->session(pins, [this, &pins] {
                 return std::make_shared<const platform::URLSession>(sessionConfiguration()(pins));
               });
             })
      .scope(flow());
}

// Turns pins into a platform configuration. The pins arrive by value, so both of their lists can
// be moved out without affecting the set that session() uses to query the store.
ParameterFactory<SessionPins, platform::URLSessionConfiguration>
CommonContainer::sessionConfiguration() const {
  return makeParameterFactory<SessionPins, platform::URLSessionConfiguration>(
             "sessionConfiguration",
             [](SessionPins pins) {
               // The qualifier is required: inside this member the plain name would find
               // CommonContainer::sessionConfiguration() instead of the free function.
               return core::sessionConfiguration(std::move(pins.publicKeyHashes),
                                                 std::move(pins.hosts));
             })
      .scope(Scope::unique());
}

// Has to outlive a run. With flow scope every run would start with an empty store, and no session
// could be reused from one run to the next.
Factory<std::shared_ptr<URLSessionStore>> CommonContainer::sessionStore() const {
  return makeFactory<std::shared_ptr<URLSessionStore>>(
             "sessionStore", [] { return std::make_shared<URLSessionStore>(); })
      .scope(Scope::singleton());
}

// Built without arguments or captures, so a separate executor per client costs no shared state.
Factory<std::shared_ptr<const NetworkOperationExecuting>>
CommonContainer::networkOperationExecutor() const {
  return makeFactory<std::shared_ptr<const NetworkOperationExecuting>>(
             "networkOperationExecutor",
             []() -> std::shared_ptr<const NetworkOperationExecuting> {
               return std::make_shared<const NetworkOperationExecutor>();
             })
      .scope(Scope::unique());
}

// Describes the token, integration and host application to the service. It always uses the general
// encoder, whichever encoder the surrounding client was given.
Factory<std::shared_ptr<const DefaultAPIHeadersProviding>>
CommonContainer::defaultApiHeadersProvider() const {
  return makeFactory<std::shared_ptr<const DefaultAPIHeadersProviding>>(
             "defaultApiHeadersProvider",
             [this]() -> std::shared_ptr<const DefaultAPIHeadersProviding> {
               auto token = sdkToken()();
               auto integration = integrationMetadataProvider()();
               auto application = applicationInfoProvider()();
               auto headerEncoder = encoder()();
               return std::make_shared<const DefaultAPIHeaders>(
                   std::move(token), std::move(integration), std::move(application),
                   std::move(headerEncoder));
             })
      .scope(Scope::unique());
}

// --- What the kit tells the service about itself ---

Factory<SDKConfigRequestDTO> CommonContainer::sdkInfo() const {
  // Built afresh on each resolution, so the model and system values are read at that moment. The
  // data signer and the upload parameter builder both obtain their request data from here.
  return makeFactory<SDKConfigRequestDTO>(
             "sdkInfo",
             [this] {
               const auto current = device()();
               // Model, system name and system version are matched by position, so their order
               // must follow SystemInfo's fields.
               SystemInfo system{current->modelIdentifier(), current->systemName(),
                                 current->systemVersion()};
               // The inner braces build the second argument from the system info, which is moved
               // since it is not used again.
               return SDKConfigRequestDTO(sdkVersion()(), {std::move(system)});
             })
      .scope(Scope::unique());
}

// Converts the constant to an owning string, so a caller may keep the result freely.
Factory<std::string> CommonContainer::sdkVersion() const {
  return makeFactory<std::string>("sdkVersion",
                                  [] { return std::string(SDKConstants::sdkVersion); })
      .scope(Scope::unique());
}

// The token is resolved at once, but the SDK info only when the signer asks for it, through the
// callback.
Factory<std::shared_ptr<const DataSigning>> CommonContainer::dataSigner() const {
  return makeFactory<std::shared_ptr<const DataSigning>>(
             "dataSigner",
             [this]() -> std::shared_ptr<const DataSigning> {
               // Captures a shared pointer and not this, because the callback can run long after
               // this maker has returned and the container must still exist then. It also requires
               // the container to be owned by a shared_ptr; otherwise shared_from_this() throws.
               return std::make_shared<const DataSigner>(
                   sdkToken()(), [self = shared_from_this()] { return self->sdkInfo()(); });
             })
      .scope(flow());
}

// Defers the SDK info in the same way as dataSigner(), holding the container alive for as long as
// the callback exists. The scope differs from the signer's, so the two do not necessarily live
// equally long.
Factory<std::shared_ptr<const UploadParameterBuilder>> CommonContainer::uploadParameterBuilder()
    const {
  return makeFactory<std::shared_ptr<const UploadParameterBuilder>>(
             "uploadParameterBuilder",
             [this] {
               return std::make_shared<const UploadParameterBuilder>(
                   [self = shared_from_this()] { return self->sdkInfo()(); });
             })
      .scope(Scope::shared());
}

// One reachability target and one telephony object serve the whole process, whatever the number of
// runs. The maker captures nothing, which keeps this singleton independent of any container.
Factory<std::shared_ptr<const NetworkInfoProviding>> CommonContainer::networkInfoProvider() const {
  return makeFactory<std::shared_ptr<const NetworkInfoProviding>>(
             "networkInfoProvider",
             []() -> std::shared_ptr<const NetworkInfoProviding> {
               return std::make_shared<const NetworkInfoProvider>(
                   makeNetworkReachability(kReachabilityHostName), makeTelephonyNetworkInfo());
             })
      .scope(Scope::singleton());
}

// --- The platform's objects ---

Factory<std::shared_ptr<platform::Screen>> CommonContainer::screen() const {
  // The platform function itself is the maker. Unique scope means that the platform is asked every
  // time and no screen is cached here.
  return makeFactory<std::shared_ptr<platform::Screen>>("screen", platform::Screen::main)
      .scope(Scope::unique());
}

// Also asked of the platform on each resolution, so sdkInfo(), the NFC check and the device
// helpers start from the current device.
Factory<std::shared_ptr<platform::Device>> CommonContainer::device() const {
  return makeFactory<std::shared_ptr<platform::Device>>("device", platform::Device::current)
      .scope(Scope::unique());
}

// Hands out the address of the platform's shared application. The pointer is borrowed: the
// platform owns the object and callers must not delete it.
Factory<platform::ui::controllers::Application*> CommonContainer::application() const {
  return makeFactory<platform::ui::controllers::Application*>(
             "application", [] { return &platform::ui::controllers::Application::shared(); })
      .scope(Scope::unique());
}

// Returned by value, so the manifest reader and the application info provider each get their own
// Bundle object for the main bundle.
Factory<platform::Bundle> CommonContainer::mainBundle() const {
  return makeFactory<platform::Bundle>("mainBundle", [] { return platform::Bundle::main(); })
      .scope(Scope::unique());
}

// Gives crashObserver() the process-wide diagnostics source. The unique scope adds no further
// source, since the platform function returns its shared one.
Factory<std::shared_ptr<platform::CrashDiagnosticsSource>> CommonContainer::metricKitManager()
    const {
  return makeFactory<std::shared_ptr<platform::CrashDiagnosticsSource>>(
             "metricKitManager", platform::CrashDiagnosticsSource::shared)
      .scope(Scope::unique());
}

// --- Device and application information ---

Factory<std::shared_ptr<const DeviceInfoProviding>> CommonContainer::deviceInfoProvider() const {
  // Combines the device and the screen for callers that need both, behind the interface type.
  return makeFactory<std::shared_ptr<const DeviceInfoProviding>>(
             "deviceInfoProvider",
             [this]() -> std::shared_ptr<const DeviceInfoProviding> {
               // In field order: an argument list fixes none.
               auto current = device()();
               return std::make_shared<const DeviceInfo>(std::move(current), screen()());
             })
      .scope(Scope::unique());
}

// Reads from the main bundle. The application info provider and the NFC checker each resolve a
// reader of their own.
Factory<std::shared_ptr<const ApplicationManifestReading>>
CommonContainer::applicationManifestReader() const {
  return makeFactory<std::shared_ptr<const ApplicationManifestReading>>(
             "applicationManifestReader",
             [this]() -> std::shared_ptr<const ApplicationManifestReading> {
               return std::make_shared<const ApplicationManifestReader>(mainBundle()());
             })
      .scope(Scope::unique());
}

// Gets the bundle twice, once inside the manifest reader and once directly. Both come from
// mainBundle(), so they refer to the same application.
Factory<std::shared_ptr<const ApplicationInfoProviding>> CommonContainer::applicationInfoProvider()
    const {
  return makeFactory<std::shared_ptr<const ApplicationInfoProviding>>(
             "applicationInfoProvider",
             [this]() -> std::shared_ptr<const ApplicationInfoProviding> {
               auto manifest = applicationManifestReader()();
               auto bundle = mainBundle()();
               return std::make_shared<const ApplicationInfoProvider>(std::move(manifest),
                                                                      std::move(bundle));
             })
      .scope(Scope::unique());
}

// Takes the device and the manifest because the answer may depend on the hardware as well as on
// what the application declares. deviceMapper() uses it for the reported device data.
Factory<std::shared_ptr<const NFCAvailabilityChecking>> CommonContainer::nfcAvailabilityChecker()
    const {
  return makeFactory<std::shared_ptr<const NFCAvailabilityChecking>>(
             "nfcAvailabilityChecker",
             [this]() -> std::shared_ptr<const NFCAvailabilityChecking> {
               auto current = device()();
               auto manifest = applicationManifestReader()();
               return std::make_shared<const NFCAvailabilityChecker>(std::move(current),
                                                                     std::move(manifest));
             })
      .scope(Scope::unique());
}

// Built without arguments, so one instance can serve the header providers of every run.
Factory<std::shared_ptr<const IntegrationMetadataProviding>>
CommonContainer::integrationMetadataProvider() const {
  return makeFactory<std::shared_ptr<const IntegrationMetadataProviding>>(
             "integrationMetadataProvider",
             []() -> std::shared_ptr<const IntegrationMetadataProviding> {
               return std::make_shared<const IntegrationMetadataProvider>();
             })
      .scope(Scope::singleton());
}

// Used by deviceInfoHelper(). Nothing is passed in, so a new instance differs from the last one in
// nothing the container controls.
Factory<std::shared_ptr<const LocalizationInfoProviding>>
CommonContainer::localizationInfoProvider() const {
  return makeFactory<std::shared_ptr<const LocalizationInfoProviding>>(
             "localizationInfoProvider",
             []() -> std::shared_ptr<const LocalizationInfoProviding> {
               return std::make_shared<const LocalizationInfoProvider>();
             })
      .scope(Scope::unique());
}

// The tracker, the session service and the runtime mappers all take their dates from here, so
// replacing this factory changes the clock for all of them.
Factory<std::shared_ptr<const DateProviding>> CommonContainer::dateProvider() const {
  return makeFactory<std::shared_ptr<const DateProviding>>(
             "dateProvider",
             []() -> std::shared_ptr<const DateProviding> {
               return std::make_shared<const DateProvider>();
             })
      .scope(Scope::unique());
}

// Source of UUIDs for both the tracker and the session service. They get separate instances, so a
// provider that kept a counter or other state would not share it between them.
Factory<std::shared_ptr<const UUIDProviding>> CommonContainer::uuidProvider() const {
  return makeFactory<std::shared_ptr<const UUIDProviding>>(
             "uuidProvider",
             []() -> std::shared_ptr<const UUIDProviding> {
               return std::make_shared<const UUIDProvider>();
             })
      .scope(Scope::unique());
}

Factory<DeviceTypeConfig> CommonContainer::deviceTypeConfig() const {
  return makeFactory<DeviceTypeConfig>("deviceTypeConfig",
                                       [this] {
                                         // Resolving the device first fixes the order relative to
                                         // the screen, which an argument list would not.
                                         auto current = device()();
                                         // The DeviceInfo is a temporary that dies at the end of
                                         // this statement, so the returned config must hold values
                                         // and no reference into it.
                                         return DeviceTypeConfig::config(
                                             false, DeviceInfo(std::move(current), screen()()));
                                       })
      .scope(Scope::unique());
}

}  // namespace core
