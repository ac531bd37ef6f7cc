/*
 * Builds the operating system entry; putting the languages in a set drops duplicates and their
 * order of preference.
 */
#include "Core/analytics/device_info_helper.h"

#include <set>

namespace core {

eventline::Os DeviceInfoHelper::makeOs() const {
  const auto languages = localizationInfoProvider->preferredLanguages();
  return eventline::Os(device->systemName(), device->systemVersion(),
                       std::set<std::string>(languages.begin(), languages.end()));
}

}  // namespace core
