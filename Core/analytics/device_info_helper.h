#pragma once
// The operating system part of the analytics device context.

#include <memory>

#include "Core/analytics/localization_info_providing.h"
#include "Core/foundation/device_info_providing.h"
#include "analytics-events/os.h"

namespace core {

struct DeviceInfoHelper {
  std::shared_ptr<const DeviceInfoProviding> device;
  std::shared_ptr<const LocalizationInfoProviding> localizationInfoProvider;

  // The system's name and version and the preferred languages as a set.
  eventline::Os makeOs() const;
};

}  // namespace core
