#pragma once
// The permissions the kit checks and asks for, and what a check answers.

namespace core {

enum class Permission {
  microphone,
  camera,
  cameraAndMicrophone,
  nfc,
  internet,
  storage,
  photoLibrary
};

enum class PermissionAuthorisationStatus { granted, denied, undetermined, restricted };

}  // namespace core
