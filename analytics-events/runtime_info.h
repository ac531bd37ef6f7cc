/*
 * Keeps the runtime context together and lets its identifiers be replaced after construction.
 */
#pragma once
// Client, identifiers, host application and the time the context was built.

#include <optional>
#include <utility>

#include "analytics-events/app_info.h"
#include "analytics-events/client.h"
#include "analytics-events/identifiers.h"
#include "platform/coding/coding_fwd.h"
#include "platform/coding/date.h"

namespace eventline {

class RuntimeInfo {
 public:
  RuntimeInfo(Client client, Identifiers identifiers, AppInfo appInfo,
              std::optional<bool> crossDevice, platform::Date emittedAt);

  // The reference is to the member itself, so a later setIdentifiers changes what it shows. Copy
  // the value if the old one is still needed.
  const Identifiers& identifiers() const { return identifiers_; }
  // Replaces the identifiers as a whole and leaves emittedAt as it was.
  void setIdentifiers(Identifiers identifiers) { identifiers_ = std::move(identifiers); }

  void encode(platform::Encoder& encoder) const;

 private:
  Client client_;
  Identifiers identifiers_;
  AppInfo appInfo_;
  std::optional<bool> crossDevice_;
  platform::Date emittedAt_;
};

}  // namespace eventline
