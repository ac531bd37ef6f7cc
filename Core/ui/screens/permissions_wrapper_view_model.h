#pragma once
// The model behind a permission gate: it reads the permission's status when
// the gate appears, offers the primer while the status is undetermined, asks
// the system from the primer's button, opens the camera session once the
// permission is granted, and reports a refusal (or a camera that cannot be
// opened) as denied. It tracks the primer being shown, its button being
// pressed and a status found already decided.
//
// Main thread only, apart from the permission manager's answers, which may
// come on any thread, late, twice or after the model is gone: each request's
// first answer is applied on the main queue while the model lives, the rest
// are dropped.

#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "Core/analytics/analytics_tracker_protocol.h"
#include "Core/camera/camera_session_protocol.h"
#include "Core/configuration/permission.h"
#include "Core/configuration/permissions_managing.h"
#include "Core/ui/screens/permission_primer_content.h"
#include "Core/ui/screens/status.h"
#include "analytics-events/permission.h"
#include "platform/ui/observable_object.h"

namespace core {

class PermissionsWrapperViewModel final
    : public platform::ui::ObservableObject,
      public std::enable_shared_from_this<PermissionsWrapperViewModel> {
 public:
  // Opens the camera session; may throw. A null session counts as a failure.
  using GetCameraSession = std::function<std::shared_ptr<CameraSessionProtocol>()>;

  // Nothing is shown yet.
  struct Initial {
    bool operator==(const Initial&) const = default;
  };
  // The primer.
  struct Undetermined {
    Status::ViewState state;
  };
  struct Granted {
    std::shared_ptr<CameraSessionProtocol> session;
  };
  // Refused, restricted, or the camera could not be opened.
  struct Denied {
    bool operator==(const Denied&) const = default;
  };
  using ViewState = std::variant<Initial, Undetermined, Granted, Denied>;

  // Always a shared object: the primer's button and the manager's answers
  // hold it weakly. Asks nothing of the manager.
  static std::shared_ptr<PermissionsWrapperViewModel> make(
      Permission permission, std::shared_ptr<const PermissionsManaging> permissionsManager,
      GetCameraSession getCameraSession,
      std::shared_ptr<const AnalyticsTrackerProtocol> analyticsTracker,
      std::shared_ptr<const PrimerTranslations> translations);

  PermissionsWrapperViewModel(const PermissionsWrapperViewModel&) = delete;
  PermissionsWrapperViewModel& operator=(const PermissionsWrapperViewModel&) = delete;

  Permission permission() const { return permission_; }
  PermissionAuthorisationStatus permissionAuthStatus() const { return permissionAuthStatus_; }
  // Published: observers hear of a change before it takes effect.
  const ViewState& viewState() const { return viewState_.get(); }

  // Each time the gate appears. Reads the status again only from initial or
  // denied: the primer and a granted screen stay as they are.
  void refreshPermissionStatus();
  // The primer's button: tracks the press and asks the system; the answer
  // moves the state on.
  void requestPermission();

 private:
  PermissionsWrapperViewModel(Permission permission,
                              std::shared_ptr<const PermissionsManaging> permissionsManager,
                              GetCameraSession getCameraSession,
                              std::shared_ptr<const AnalyticsTrackerProtocol> analyticsTracker,
                              std::shared_ptr<const PrimerTranslations> translations);

  void updateViewState();
  Status::ViewState makeIntroState();
  // What the primer explains: for camera and microphone, only what is still
  // missing.
  Permission primerPermission() const;
  std::vector<eventline::Permission> analyticsPermissions() const;
  void trackIntroScreen() const;
  void trackRequestButton() const;
  void trackPermissionStatus() const;

  std::shared_ptr<const PermissionsManaging> permissionsManager_;
  GetCameraSession getCameraSession_;
  std::shared_ptr<const AnalyticsTrackerProtocol> analyticsTracker_;
  const Permission permission_;
  std::shared_ptr<const PrimerTranslations> translations_;
  PermissionAuthorisationStatus permissionAuthStatus_ = PermissionAuthorisationStatus::undetermined;
  platform::ui::Published<ViewState> viewState_{*this, Initial{}};
};

}  // namespace core
