/*
 * Routes each permission to the checker that handles it, for both status and request. The combined
 * camera and microphone case chains two checkers, and NFC is answered here without one. The
 * manager keeps no state of its own beyond the checkers.
 */
#include "Core/configuration/permissions_manager.h"

#include "platform/dispatch/concurrent_queue.h"

namespace core {

PermissionAuthorisationStatus PermissionsManager::permissionStatus(Permission permission) const {
  switch (permission) {
    case Permission::microphone:
      return audioPermission.permissionStatus();
    case Permission::camera:
      return cameraPermission.permissionStatus();
    case Permission::cameraAndMicrophone: {
      const auto camera = cameraPermission.permissionStatus();
      // A camera that is not granted hides the microphone's status: denied with a granted
      // microphone gives denied, while a granted camera with an undetermined microphone gives
      // undetermined.
      return camera == PermissionAuthorisationStatus::granted ? audioPermission.permissionStatus()
                                                              : camera;
    }
    case Permission::nfc:
      return PermissionAuthorisationStatus::denied;
    case Permission::internet:
      return internetPermission.permissionStatus();
    case Permission::storage:
      return storagePermission.permissionStatus();
    case Permission::photoLibrary:
      return photoLibraryPermission.permissionStatus();
  }
  // Reached only by a value outside the enumerators, since every case above returns.
  return PermissionAuthorisationStatus::undetermined;
}

void PermissionsManager::request(Permission permission,
                                 std::function<void(bool)> onComplete) const {
  switch (permission) {
    case Permission::microphone:
      return audioPermission.request(std::move(onComplete));
    case Permission::camera:
      return cameraPermission.request(std::move(onComplete));
    case Permission::cameraAndMicrophone:
      // The microphone checker is captured by value, so the second step does not depend on this
      // manager still existing when the camera's answer arrives.
      return cameraPermission.request(
          [audio = audioPermission, onComplete = std::move(onComplete)](bool granted) {
            if (!granted) return onComplete(false);
            audio.request(onComplete);
          });
    case Permission::nfc:
      // Completing through the queue rather than directly keeps the callback from running inside
      // the caller's own request.
      return platform::globalQueue()->async(
          [onComplete = std::move(onComplete)] { onComplete(false); });
    case Permission::internet:
      return internetPermission.request(std::move(onComplete));
    case Permission::storage:
      return storagePermission.request(std::move(onComplete));
    case Permission::photoLibrary:
      return photoLibraryPermission.request(std::move(onComplete));
  }
}

}  // namespace core
