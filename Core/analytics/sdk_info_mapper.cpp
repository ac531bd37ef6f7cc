/*
 * Fills the SDK part of the context from constants.
 */
#include "Core/analytics/sdk_info_mapper.h"

#include <string>

#include "Core/network/sdk_constants.h"

namespace core {

eventline::SdkInfo SDKInfoMapper::makeSdkInfo() const {
  using eventline::Library;
  // The library and the integration both take this one string, so their reported versions cannot
  // differ.
  const std::string version(SDKConstants::sdkVersion);
  return eventline::SdkInfo(
      Library(Library::Sdk::ios, version, Library::Variant::bundled,
              Library::Distribution::swiftPackageManager, std::nullopt,
              std::string(eventline::analyticsLibraryVersion)),
      eventline::Integration(eventline::Integration::Name::native, version, false));
}

}  // namespace core
