#pragma once
// The permission services of a run, for the kit and for native capture
// modules. Every factory makes new objects on each resolution; a factory
// registered on the manager replaces the default (tests register doubles).
//
// The run's analytics tracker comes through the link to the common
// container that start-up gives.

#include <functional>
#include <memory>

#include "Core/analytics/analytics_tracker_protocol.h"
#include "Core/configuration/permissions_manager.h"
#include "Core/ui/screens/with_permissions.h"
#include "platform/di/container.h"

namespace core {

class PermissionsContainer : public platform::di::Container {
 public:
  using AnalyticsTrackerLink = std::function<std::shared_ptr<const AnalyticsTrackerProtocol>()>;

  PermissionsContainer(std::shared_ptr<platform::di::ContainerManager> manager,
                       AnalyticsTrackerLink analyticsTracker)
      : Container(std::move(manager)), analyticsTracker_(std::move(analyticsTracker)) {}

  // "permissionsManager": the live manager.
  platform::di::Factory<std::shared_ptr<const PermissionsManaging>> permissionsManager() const;
  // "livePermissionsManager": a manager of the five checkers below.
  platform::di::Factory<std::shared_ptr<const PermissionsManager>> livePermissionsManager() const;
  platform::di::Factory<AudioSettingsPermission> audioPermissions() const;
  platform::di::Factory<CameraPermission> cameraPermissions() const;
  // A new system path monitor, not started, reporting on the background queue.
  platform::di::Factory<InternetUsagePermission> internetPermissions() const;
  platform::di::Factory<StoragePermission> storagePermissions() const;
  platform::di::Factory<PhotoLibraryPermission> photoLibraryPermissions() const;

  // The gate with the resolved manager, the run's tracker and the texts.
  WithPermissions withPermission(std::shared_ptr<const PrimerTranslations> translations) const;

 private:
  AnalyticsTrackerLink analyticsTracker_;
};

}  // namespace core
