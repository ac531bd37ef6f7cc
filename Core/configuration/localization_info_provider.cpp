/*
 * Passes on the system's list of preferred languages unchanged, in the order given.
 */
#include "Core/configuration/localization_info_provider.h"

#include "platform/environment/process_info.h"

namespace core {

std::vector<std::string> LocalizationInfoProvider::preferredLanguages() const {
  return platform::ProcessInfo::preferredLanguages();
}

}  // namespace core
