#pragma once
// The user's preferred languages, read from the system on every access.

#include <string>
#include <vector>

#include "Core/analytics/localization_info_providing.h"

namespace core {

struct LocalizationInfoProvider : LocalizationInfoProviding {
  std::vector<std::string> preferredLanguages() const override;
};

}  // namespace core
