#pragma once
// Checks and requests every kind of permission through its checker.
//   camera and microphone: the camera's status, or the microphone's once the
//     camera is granted; a request asks for the camera, then, only when it
//     is granted, for the microphone
//   NFC: always denied, so no screen ever asks for it; a request completes
//     false (on a background queue)
//   internet, storage, photo library: their checkers

#include "Core/configuration/device_permissions.h"
#include "Core/configuration/permissions_managing.h"

namespace core {

struct PermissionsManager : PermissionsManaging {
  PermissionsManager(AudioSettingsPermission audioPermission, CameraPermission cameraPermission,
                     InternetUsagePermission internetPermission,
                     StoragePermission storagePermission,
                     PhotoLibraryPermission photoLibraryPermission)
      : audioPermission(std::move(audioPermission)),
        cameraPermission(std::move(cameraPermission)),
        internetPermission(std::move(internetPermission)),
        storagePermission(std::move(storagePermission)),
        photoLibraryPermission(std::move(photoLibraryPermission)) {}

  PermissionAuthorisationStatus permissionStatus(Permission permission) const override;
  void request(Permission permission, std::function<void(bool)> onComplete) const override;

  AudioSettingsPermission audioPermission;
  CameraPermission cameraPermission;
  InternetUsagePermission internetPermission;
  StoragePermission storagePermission;
  PhotoLibraryPermission photoLibraryPermission;
};

}  // namespace core
