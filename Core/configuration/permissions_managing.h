#pragma once
// Checks and requests permissions. A check never fails and runs on the
// caller's thread; a request returns at once and completes later with
// whether the permission is granted, on a thread of the system's choosing
// (callers that update the screen move to the main thread themselves).

#include <functional>

#include "Core/configuration/permission.h"

namespace core {

class PermissionsManaging {
 public:
  virtual ~PermissionsManaging() = default;
  virtual PermissionAuthorisationStatus permissionStatus(Permission permission) const = 0;
  virtual void request(Permission permission, std::function<void(bool)> onComplete) const = 0;
};

// The check and request of one kind of permission.
class DevicePermissionProviding {
 public:
  virtual ~DevicePermissionProviding() = default;
  virtual PermissionAuthorisationStatus permissionStatus() const = 0;
  virtual void request(std::function<void(bool)> onComplete) const = 0;
};

}  // namespace core
