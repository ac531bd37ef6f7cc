// Placeholder definitions; replaced as the container is built.

#include "Core/foundation/common_container.h"
#include "platform/coding/fatal_error.h"

namespace core {

// Calling this accessor is fatal at once, whereas pralixNetworkingWithEncoder returns a factory
// and stops only when that factory's closure runs.
platform::di::Factory<std::shared_ptr<const PralixNetworking>> CommonContainer::pralixNetworking()
    const {
  platform::fatalError("CommonContainer::pralixNetworking is not built yet");
}

platform::di::Factory<std::string> CommonContainer::sdkVersion() const {
  platform::fatalError("CommonContainer::sdkVersion is not built yet");
}

// Passing this factory on to another dependency is enough to stop the process, since the accessor
// has to be called to obtain it.
platform::di::Factory<std::shared_ptr<const IntegrationMetadataProviding>>
CommonContainer::integrationMetadataProvider() const {
  platform::fatalError("CommonContainer::integrationMetadataProvider is not built yet");
}

platform::di::Factory<std::shared_ptr<const DeviceInfoProviding>>
CommonContainer::deviceInfoProvider() const {
  platform::fatalError("CommonContainer::deviceInfoProvider is not built yet");
}

}  // namespace core
