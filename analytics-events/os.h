#pragma once
// The device's operating system and the user's preferred languages.

#include <optional>
#include <set>
#include <string>

#include "platform/coding/coding_fwd.h"

namespace eventline {

class Os {
 public:
  Os(std::string name, std::optional<std::string> version, std::set<std::string> deviceLanguages);

  void encode(platform::Encoder& encoder) const;

 private:
  std::string name_;
  std::optional<std::string> version_;
  std::set<std::string> deviceLanguages_;
};

}  // namespace eventline
