#pragma once
// The SDK library that sends, and how it is integrated.

#include <optional>

#include "analytics-events/integration.h"
#include "analytics-events/library.h"
#include "platform/coding/coding_fwd.h"

namespace eventline {

class SdkInfo {
 public:
  SdkInfo(Library library, std::optional<Integration> integration);

  void encode(platform::Encoder& encoder) const;

 private:
  Library library_;
  std::optional<Integration> integration_;
};

}  // namespace eventline
