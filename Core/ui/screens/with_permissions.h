#pragma once
// The gate through which a native capture module wraps the part of its
// screen that needs a permission: it holds what the permission screens need
// (the manager, the analytics tracker and the primer texts). The screens
// themselves are the component library's.
//
//   gate(Permission::camera, openCamera, [] { leave(); },
//        [](std::shared_ptr<CameraSessionProtocol> session) { return CameraScreen{session}; })

#include <functional>
#include <memory>
#include <utility>

#include "Core/analytics/analytics_tracker_protocol.h"
#include "Core/configuration/permissions_managing.h"
#include "Core/ui/screens/permission_primer_content.h"
#include "Core/ui/screens/permissions_wrapper.h"
#include "platform/ui/view.h"

namespace core {

struct WithPermissions {
  std::shared_ptr<const PermissionsManaging> permissionsManager;
  std::shared_ptr<const AnalyticsTrackerProtocol> analyticsTracker;
  std::shared_ptr<const PrimerTranslations> translations;

  // The screen `onPermissionsReceived` builds from the camera session, behind
  // the permission's primer; `onPermissionsDenied` hears of a refusal. Each
  // call makes a new gate, which starts from the beginning where it is shown
  // for the first time.
  template <class Builder>
  platform::ui::View operator()(Permission permission,
                                PermissionsWrapperViewModel::GetCameraSession getCameraSession,
                                std::function<void()> onPermissionsDenied,
                                Builder onPermissionsReceived) const {
    return PermissionsWrapper(permission, permissionsManager, std::move(getCameraSession),
                              analyticsTracker, translations, std::move(onPermissionsDenied),
                              std::move(onPermissionsReceived));
  }
};

}  // namespace core
