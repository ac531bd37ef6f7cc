/*
 * Takes over five optional strings about the host application and hands them to the encoder, each
 * under a key equal to its member's name without the underscore.
 */
#include "analytics-events/app_info.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

// All five parameters have the same type, so two arguments in the wrong order still compile. The
// order is referrer, id, version, then minimum and target OS version.
AppInfo::AppInfo(std::optional<std::string> referrer, std::optional<std::string> applicationId,
                 std::optional<std::string> applicationVersion,
                 std::optional<std::string> minOsVersion,
                 std::optional<std::string> targetOsVersion)
    : referrer_(std::move(referrer)),
      applicationId_(std::move(applicationId)),
      applicationVersion_(std::move(applicationVersion)),
      minOsVersion_(std::move(minOsVersion)),
      targetOsVersion_(std::move(targetOsVersion)) {}

void AppInfo::encode(platform::Encoder& encoder) const {
  detail::encodeRecord(encoder, *this, platform::field("referrer", &AppInfo::referrer_),
                       platform::field("applicationId", &AppInfo::applicationId_),
                       platform::field("applicationVersion", &AppInfo::applicationVersion_),
                       platform::field("minOsVersion", &AppInfo::minOsVersion_),
                       platform::field("targetOsVersion", &AppInfo::targetOsVersion_));
}

}  // namespace eventline
