/*
 * Keeps the answer to each permission request in a mutex-guarded map, storing it before reporting
 * it from a background queue.
 */
#include "demo/demo_permissions.h"

#include "platform/dispatch/concurrent_queue.h"

namespace demo {

core::PermissionAuthorisationStatus DemoPermissionsManager::permissionStatus(
    core::Permission permission) const {
  std::lock_guard lock(mutex_);
  const auto found = settled_.find(permission);
  return found != settled_.end() ? found->second
                                 : core::PermissionAuthorisationStatus::undetermined;
}

void DemoPermissionsManager::request(core::Permission permission,
                                     std::function<void(bool)> onComplete) const {
  const bool granted = answer_ == PermissionAnswer::grant;
  {
    std::lock_guard lock(mutex_);
    settled_[permission] = granted ? core::PermissionAuthorisationStatus::granted
                                   : core::PermissionAuthorisationStatus::denied;
  }
  // The status is stored and the mutex released by now, so a callback that reads permissionStatus
  // finds the settled answer. The block captures no manager, which may be gone when it runs.
  platform::globalQueue()->async([onComplete = std::move(onComplete), granted] {
    if (onComplete) onComplete(granted);
  });
}

}  // namespace demo
