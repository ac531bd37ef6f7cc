#pragma once
// One device permission and its status, as the permission events list them.
// The analytics model's own record, apart from the permission types elsewhere
// in the kit.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {
class Permission;
}

template <>
struct std::hash<eventline::Permission> {
  std::size_t operator()(const eventline::Permission& permission) const noexcept;
};

namespace eventline {

// "NFC" is all upper case.
#define EVENTLINE_PERMISSION_TYPE_CASES(X) \
  X(camera, "Camera")                      \
  X(microphone, "Microphone")              \
  X(storage, "Storage")                    \
  X(location, "Location")                  \
  X(photoLibrary, "PhotoLibrary")          \
  X(internetUsage, "InternetUsage")        \
  X(audioSettings, "AudioSettings")        \
  X(nfc, "NFC")                            \
  X(deviceMotion, "DeviceMotion")

#define EVENTLINE_PERMISSION_STATUS_CASES(X) \
  X(unset, "Unset")                          \
  X(granted, "Granted")                      \
  X(denied, "Denied")

#define EVENTLINE_PERMISSION_DENIED_REASON_CASES(X)     \
  X(enumerateDeviceTimeout, "EnumerateDeviceTimeout")   \
  X(insecureContext, "InsecureContext")                 \
  X(securityError, "SecurityError")                     \
  X(noDevice, "NoDevice")                               \
  X(deviceInUse, "DeviceInUse")                         \
  X(constraintsNotSatisfied, "ConstraintsNotSatisfied") \
  X(typeError, "TypeError")                             \
  X(abortError, "AbortError")                           \
  X(inactiveBrowser, "InactiveBrowser")                 \
  X(notAllowed, "NotAllowed")                           \
  X(unknownDomException, "UnknownDomException")         \
  X(unknownError, "UnknownError")

class Permission {
 public:
  enum class PermissionType { EVENTLINE_PERMISSION_TYPE_CASES(PLATFORM_ENUM_CASE) };
  enum class PermissionStatus { EVENTLINE_PERMISSION_STATUS_CASES(PLATFORM_ENUM_CASE) };
  enum class DeniedReason { EVENTLINE_PERMISSION_DENIED_REASON_CASES(PLATFORM_ENUM_CASE) };

  Permission(PermissionType permissionType, PermissionStatus permissionStatus,
             std::optional<DeniedReason> deniedReason, std::optional<std::string> deniedMessage);

  // An absent reason or message equals only an absent one.
  bool operator==(const Permission&) const = default;

  void encode(platform::Encoder& encoder) const;

 private:
  friend struct std::hash<Permission>;

  PermissionType permissionType_;
  PermissionStatus permissionStatus_;
  std::optional<DeniedReason> deniedReason_;
  std::optional<std::string> deniedMessage_;
};

PLATFORM_RAW_VALUES(Permission::PermissionType, EVENTLINE_PERMISSION_TYPE_CASES)
PLATFORM_RAW_VALUES(Permission::PermissionStatus, EVENTLINE_PERMISSION_STATUS_CASES)
PLATFORM_RAW_VALUES(Permission::DeniedReason, EVENTLINE_PERMISSION_DENIED_REASON_CASES)

// The last field of a permission screen or button event: the permissions it is
// about, written as "permissions".
struct PermissionsDetail {
  using Type = std::unordered_set<Permission>;
  static constexpr std::string_view key = "permissions";
};

}  // namespace eventline
