// Placeholder definitions; replaced as the container is built.

#include "Core/foundation/common_container.h"
#include "platform/coding/fatal_error.h"

namespace core {

namespace {

// Makes a factory that can be fetched and passed on; the process stops only when its closure runs.
// T appears only in the return type, so it cannot be deduced and each caller spells it out.
template <class T>
platform::di::Factory<T> notBuilt(const std::shared_ptr<platform::di::ContainerManager>& manager,
                                  const std::string& key) {
  // The key is captured by value because the closure outlives this call and a reference could
  // dangle. The explicit return type is needed too: with no return statement the closure would be
  // deduced to return void. For the key "screen" the message reads "CommonContainer::screen is not
  // built yet".
  return platform::di::Factory<T>(manager, key, [key]() -> T {
    platform::fatalError("CommonContainer::" + key + " is not built yet");
  });
}

}  // namespace

// Does not go through notBuilt, whose closure takes no argument, while this one must accept an
// encoder. The encoder stays unnamed because it is not read.
platform::di::ParameterFactory<platform::JSONEncoder, std::shared_ptr<const PralixNetworking>>
CommonContainer::pralixNetworkingWithEncoder() const {
  return makeParameterFactory<platform::JSONEncoder, std::shared_ptr<const PralixNetworking>>(
      "pralixNetworkingWithEncoder",
      [](platform::JSONEncoder) -> std::shared_ptr<const PralixNetworking> {
        platform::fatalError("CommonContainer::pralixNetworkingWithEncoder is not built yet");
      });
}

// The key serves both as the factory's key and as the name in the failure message, so it must
// change together with the accessor's name, here and in the accessors below.
platform::di::Factory<std::shared_ptr<const NetworkInfoProviding>>
CommonContainer::networkInfoProvider() const {
  return notBuilt<std::shared_ptr<const NetworkInfoProviding>>(manager(), "networkInfoProvider");
}

platform::di::Factory<std::shared_ptr<platform::Screen>> CommonContainer::screen() const {
  return notBuilt<std::shared_ptr<platform::Screen>>(manager(), "screen");
}

platform::di::Factory<std::shared_ptr<platform::Device>> CommonContainer::device() const {
  return notBuilt<std::shared_ptr<platform::Device>>(manager(), "device");
}

// Yields a raw pointer, so whoever resolves it gets no share in the ownership of the application
// object, unlike the shared pointers of the other accessors.
platform::di::Factory<platform::ui::controllers::Application*> CommonContainer::application()
    const {
  return notBuilt<platform::ui::controllers::Application*>(manager(), "application");
}

// The key follows the accessor's name, not the type CrashDiagnosticsSource.
platform::di::Factory<std::shared_ptr<platform::CrashDiagnosticsSource>>
CommonContainer::metricKitManager() const {
  return notBuilt<std::shared_ptr<platform::CrashDiagnosticsSource>>(manager(), "metricKitManager");
}

platform::di::Factory<std::shared_ptr<const ApplicationInfoProviding>>
CommonContainer::applicationInfoProvider() const {
  return notBuilt<std::shared_ptr<const ApplicationInfoProviding>>(manager(),
                                                                   "applicationInfoProvider");
}

platform::di::Factory<std::shared_ptr<const NFCAvailabilityChecking>>
CommonContainer::nfcAvailabilityChecker() const {
  return notBuilt<std::shared_ptr<const NFCAvailabilityChecking>>(manager(),
                                                                  "nfcAvailabilityChecker");
}

platform::di::Factory<std::shared_ptr<const LocalizationInfoProviding>>
CommonContainer::localizationInfoProvider() const {
  return notBuilt<std::shared_ptr<const LocalizationInfoProviding>>(manager(),
                                                                    "localizationInfoProvider");
}

platform::di::Factory<std::shared_ptr<const DateProviding>> CommonContainer::dateProvider() const {
  return notBuilt<std::shared_ptr<const DateProviding>>(manager(), "dateProvider");
}

platform::di::Factory<std::shared_ptr<const UUIDProviding>> CommonContainer::uuidProvider() const {
  return notBuilt<std::shared_ptr<const UUIDProviding>>(manager(), "uuidProvider");
}

}  // namespace core
