#include "demo/demo_permissions.h"

#include "platform/dispatch/concurrent_queue.h"

namespace demo {

core::PermissionAuthorisationStatus DemoPermissionsManager::permissionStatus(
    core::Permission permission) const {
  std::lock_guard lock(mutex_);
  return granted_.contains(permission) ? core::PermissionAuthorisationStatus::granted
                                       : core::PermissionAuthorisationStatus::undetermined;
}

void DemoPermissionsManager::request(core::Permission permission,
                                     std::function<void(bool)> onComplete) const {
  {
    std::lock_guard lock(mutex_);
    granted_.insert(permission);
  }
  platform::globalQueue()->async([onComplete = std::move(onComplete)] {
    if (onComplete) onComplete(true);
  });
}

}  // namespace demo
