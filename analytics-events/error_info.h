#pragma once
// The error behind a flow's error state or a module's interruption.

#include <optional>
#include <string>

#include "platform/coding/coding_fwd.h"

namespace eventline {

class ErrorInfo {
 public:
  ErrorInfo(std::optional<std::string> runtimeErrorId, std::optional<std::string> message);

  void encode(platform::Encoder& encoder) const;

 private:
  std::optional<std::string> runtimeErrorId_;
  std::optional<std::string> message_;
};

}  // namespace eventline
