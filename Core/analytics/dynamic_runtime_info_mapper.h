#pragma once
// What the user sees at the moment: the device's appearance, the kit's, and
// the network.

#include <memory>
#include <optional>

#include "Core/foundation/date_provider.h"
#include "Core/network/network_info_provider.h"
#include "analytics-events/dynamic_runtime_info.h"
#include "platform/device/screen.h"
#include "public-api/theme.h"

namespace core {

// The connection as analytics reports it; unknown is reported as wifi.
eventline::Network::ConnectionType analyticsConnectionType(NetworkConnectionType connectionType);

struct DynamicRuntimeInfoMapper {
  std::shared_ptr<const NetworkInfoProviding> networkInfoProvider;
  std::shared_ptr<const platform::Screen> screen;
  std::optional<portica::Theme> themeFromPublicAPI;
  // The clock of "timeOfChange".
  std::shared_ptr<const DateProviding> dateProvider;

  // The device theme from the screen, the displayed one from the theme's
  // mode (automatic without one), the network and the current time.
  eventline::DynamicRuntimeInfo makeDynamicRuntimeInfo() const;
};

}  // namespace core
