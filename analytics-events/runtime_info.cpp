/*
 * Gathers client, identifiers, application and time into one record and writes them under their
 * own keys.
 */
#include "analytics-events/runtime_info.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

// The time is stored as given; no clock is read here, so the caller decides which moment it marks.
RuntimeInfo::RuntimeInfo(Client client, Identifiers identifiers, AppInfo appInfo,
                         std::optional<bool> crossDevice, platform::Date emittedAt)
    : client_(std::move(client)),
      identifiers_(std::move(identifiers)),
      appInfo_(std::move(appInfo)),
      crossDevice_(crossDevice),
      emittedAt_(emittedAt) {}

void RuntimeInfo::encode(platform::Encoder& encoder) const {
  // Of the five members just crossDevice is optional, so the other four keys are written each
  // time.
  detail::encodeRecord(encoder, *this, platform::field("client", &RuntimeInfo::client_),
                       platform::field("identifiers", &RuntimeInfo::identifiers_),
                       platform::field("appInfo", &RuntimeInfo::appInfo_),
                       platform::field("crossDevice", &RuntimeInfo::crossDevice_),
                       platform::field("emittedAt", &RuntimeInfo::emittedAt_));
}

}  // namespace eventline
