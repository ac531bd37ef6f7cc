#pragma once
// The entries of the host application's manifest that the kit reads.

#include <optional>
#include <string>

#include "platform/coding/raw_value.h"

namespace core {

#define CORE_APPLICATION_MANIFEST_KEY_CASES(X)                  \
  X(cameraUsageDescription, "NSCameraUsageDescription")         \
  X(microphoneUsageDescription, "NSMicrophoneUsageDescription") \
  X(nfcReaderUsageDescription, "NFCReaderUsageDescription")     \
  X(minimumOSVersion, "MinimumOSVersion")                       \
  X(applicationVersion, "CFBundleShortVersionString")           \
  X(targetOSVersion, "DTPlatformVersion")

enum class ApplicationManifestKey { CORE_APPLICATION_MANIFEST_KEY_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(ApplicationManifestKey, CORE_APPLICATION_MANIFEST_KEY_CASES)

class ApplicationManifestReading {
 public:
  virtual ~ApplicationManifestReading() = default;
  // True when the manifest has the entry, whatever its type.
  virtual bool contains(ApplicationManifestKey key) const = 0;
  // The entry when it is a string.
  virtual std::optional<std::string> value(ApplicationManifestKey key) const = 0;
};

}  // namespace core
