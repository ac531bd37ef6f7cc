/*
 * Takes a snapshot of appearance, theme and network for analytics. Each call reads the screen, the
 * network provider and the clock again, whereas the kit's theme is the value stored in the mapper,
 * so a new theme shows up only once that member is replaced.
 */
#include "Core/analytics/dynamic_runtime_info_mapper.h"

#include "Core/analytics/analytics_theme.h"

namespace core {

eventline::Network::ConnectionType analyticsConnectionType(NetworkConnectionType connectionType) {
  using Reported = eventline::Network::ConnectionType;
  switch (connectionType) {
    case NetworkConnectionType::twoG:
      return Reported::mobile2G;
    case NetworkConnectionType::threeG:
      return Reported::mobile3G;
    case NetworkConnectionType::fourG:
      return Reported::mobile4G;
    case NetworkConnectionType::fiveG:
      return Reported::mobile5G;
    // Both leave the switch for the shared return below, which makes wifi the fallback as well as
    // a real answer.
    case NetworkConnectionType::wifi:
    case NetworkConnectionType::unknown:
      break;
  }
  return Reported::wifi;
}

eventline::DynamicRuntimeInfo DynamicRuntimeInfoMapper::makeDynamicRuntimeInfo() const {
  using eventline::DynamicRuntimeInfo;
  return DynamicRuntimeInfo(
      analyticsTheme<DynamicRuntimeInfo::DeviceTheme>(screen->userInterfaceStyle()),
      analyticsTheme<DynamicRuntimeInfo::DisplayedTheme>(themeFromPublicAPI),
      eventline::Network(analyticsConnectionType(networkInfoProvider->connectionType())),
      std::nullopt, dateProvider->currentDate());
}

}  // namespace core
