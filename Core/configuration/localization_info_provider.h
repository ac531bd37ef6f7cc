#pragma once
// The user's preferred languages, read from the system on every access.

#include <string>
#include <vector>

namespace core {

struct LocalizationInfoProvider {
  std::vector<std::string> preferredLanguages() const;
};

}  // namespace core
