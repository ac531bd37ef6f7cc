#pragma once
// The user's preferred languages, as the analytics device context reads them.
// The localisation layer implements it.

#include <string>
#include <vector>

namespace core {

class LocalizationInfoProviding {
 public:
  virtual ~LocalizationInfoProviding() = default;
  virtual std::vector<std::string> preferredLanguages() const = 0;
};

}  // namespace core
