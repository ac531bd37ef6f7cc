#pragma once
// The demo's own permissions manager. On this platform the kit's live one
// never reads "undetermined" (a process may use any device it can open), so
// its permission gate would go straight to the camera screen. This one starts
// undetermined for every permission and grants what is asked, answering on a
// background queue as a system would; each step of the demo makes a new one,
// so every run shows the primer.

#include <functional>
#include <mutex>
#include <set>

#include "Core/configuration/permissions_managing.h"

namespace demo {

class DemoPermissionsManager final : public core::PermissionsManaging {
 public:
  core::PermissionAuthorisationStatus permissionStatus(core::Permission permission) const override;
  // Grants the permission, then answers true on a background queue.
  void request(core::Permission permission, std::function<void(bool)> onComplete) const override;

 private:
  mutable std::mutex mutex_;
  mutable std::set<core::Permission> granted_;
};

}  // namespace demo
