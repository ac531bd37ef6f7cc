/*
 * Carries two independent settings from the constructor to encode.
 */
#pragma once
// Which host callbacks are in use.

#include <optional>

#include "platform/coding/coding_fwd.h"

namespace eventline {

class CallbackConfiguration {
 public:
  CallbackConfiguration(std::optional<bool> mediaCallbacksEnabled,
                        std::optional<bool> userAnalyticsEnabled);

  void encode(platform::Encoder& encoder) const;

 private:
  // Test for presence apart from the value: an optional holding false still counts as true in a
  // condition.
  std::optional<bool> mediaCallbacksEnabled_;
  std::optional<bool> userAnalyticsEnabled_;
};

}  // namespace eventline
