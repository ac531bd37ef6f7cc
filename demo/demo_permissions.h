#pragma once
// The demo's own permissions manager. On this platform the kit's live one
// never reads "undetermined" (a process may use any device it can open), so
// its permission gate would go straight to the camera screen. This one starts
// undetermined for every permission and answers a request as it was told to
// (granting, or refusing as a person may), on a background queue as a system
// would; each step of the demo makes a new one, so every run shows the
// primer.

#include <functional>
#include <map>
#include <mutex>

#include "Core/configuration/permissions_managing.h"

namespace demo {

// What the demo's person answers when asked for a permission.
enum class PermissionAnswer { grant, refuse };

class DemoPermissionsManager final : public core::PermissionsManaging {
 public:
  explicit DemoPermissionsManager(PermissionAnswer answer = PermissionAnswer::grant)
      : answer_(answer) {}

  core::PermissionAuthorisationStatus permissionStatus(core::Permission permission) const override;
  // Settles the permission by the answer, then tells it on a background
  // queue.
  void request(core::Permission permission, std::function<void(bool)> onComplete) const override;

 private:
  const PermissionAnswer answer_;
  mutable std::mutex mutex_;
  mutable std::map<core::Permission, core::PermissionAuthorisationStatus> settled_;
};

}  // namespace demo
