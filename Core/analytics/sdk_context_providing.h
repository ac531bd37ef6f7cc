#pragma once
// Gives the context every analytics and error upload carries, built afresh
// at each call.

#include "analytics-events/sdk_context.h"

namespace core {

class SdkContextProviding {
 public:
  virtual ~SdkContextProviding() = default;
  // May block; throws when the context cannot be formed (its identifiers).
  virtual eventline::SdkContext sdkContext() const = 0;
};

}  // namespace core
