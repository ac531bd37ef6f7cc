/*
 * Answers from two sources: the manifest reader for the versions and the main bundle for the
 * identifier. A value missing from either becomes the same fallback text, so callers cannot tell
 * it from a real "unknown".
 */
#include "Core/foundation/application_info_provider.h"

namespace core {

namespace {
const std::string unknown = "unknown";
}

// The reader gives none both for an absent entry and for one that is not a string, so either reads
// as the fallback.
std::string ApplicationInfoProvider::manifestValue(ApplicationManifestKey key) const {
  return applicationManifestReader->value(key).value_or(unknown);
}

std::string ApplicationInfoProvider::minimumOSVersion() const {
  return manifestValue(ApplicationManifestKey::minimumOSVersion);
}

std::string ApplicationInfoProvider::targetVersion() const {
  return manifestValue(ApplicationManifestKey::targetOSVersion);
}

std::string ApplicationInfoProvider::applicationId() const {
  return mainBundle.bundleIdentifier().value_or(unknown);
}

std::string ApplicationInfoProvider::applicationVersion() const {
  return manifestValue(ApplicationManifestKey::applicationVersion);
}

}  // namespace core
