/*
 * Builds the permission checkers, the manager that combines them and the gate that uses it.
 * Resolution runs downwards: the gate resolves permissionsManager, whose default resolves
 * livePermissionsManager, which resolves the five checkers. Each step goes through a factory, so a
 * replacement registered at one level reaches the levels above it.
 */
#include "Core/assembly/permissions_container.h"

#include "platform/dispatch/concurrent_queue.h"

namespace core {

using platform::di::Factory;
using platform::di::Scope;

// The builder captures a plain this, so the factory must not be resolved once the container is
// gone. A replacement registered here means neither the live manager nor its checkers are made.
Factory<std::shared_ptr<const PermissionsManaging>> PermissionsContainer::permissionsManager()
    const {
  return makeFactory<std::shared_ptr<const PermissionsManaging>>(
             "permissionsManager", [this] { return livePermissionsManager()(); })
      .scope(Scope::unique());
}

Factory<std::shared_ptr<const PermissionsManager>> PermissionsContainer::livePermissionsManager()
    const {
  return makeFactory<std::shared_ptr<const PermissionsManager>>(
             "livePermissionsManager",
             [this] {
               // The first call gets a factory, the second resolves it. C++ leaves the order of
               // these arguments open, so no checker may depend on another being made first.
               return std::make_shared<const PermissionsManager>(
                   audioPermissions()(), cameraPermissions()(), internetPermissions()(),
                   storagePermissions()(), photoLibraryPermissions()());
             })
      .scope(Scope::unique());
}

Factory<AudioSettingsPermission> PermissionsContainer::audioPermissions() const {
  return makeFactory<AudioSettingsPermission>("audioPermissions",
                                              [] { return AudioSettingsPermission(); })
      .scope(Scope::unique());
}

Factory<CameraPermission> PermissionsContainer::cameraPermissions() const {
  return makeFactory<CameraPermission>("cameraPermissions", [] { return CameraPermission(); })
      .scope(Scope::unique());
}

Factory<InternetUsagePermission> PermissionsContainer::internetPermissions() const {
  return makeFactory<InternetUsagePermission>("internetPermissions",
                                              [] {
                                                return InternetUsagePermission(
                                                    std::make_shared<platform::PathMonitor>(),
                                                    platform::globalQueue());
                                              })
      .scope(Scope::unique());
}

Factory<StoragePermission> PermissionsContainer::storagePermissions() const {
  return makeFactory<StoragePermission>("storagePermissions", [] { return StoragePermission(); })
      .scope(Scope::unique());
}

Factory<PhotoLibraryPermission> PermissionsContainer::photoLibraryPermissions() const {
  return makeFactory<PhotoLibraryPermission>("photoLibraryPermissions",
                                             [] { return PhotoLibraryPermission(); })
      .scope(Scope::unique());
}

WithPermissions PermissionsContainer::withPermission(
    std::shared_ptr<const PrimerTranslations> translations) const {
  // Calling an empty std::function throws, so without a link the gate gets a null tracker. The
  // link is called on each use, not when the container is made.
  return WithPermissions{permissionsManager()(), analyticsTracker_ ? analyticsTracker_() : nullptr,
                         std::move(translations)};
}

}  // namespace core
