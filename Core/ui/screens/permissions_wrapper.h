#pragma once
// Puts a device permission in front of the screen that needs it: nothing
// while the status is being read, the primer (a status screen, with the
// navigation bar hidden) while it is undetermined, the screen built from the
// camera session once granted, and nothing when refused, telling the caller
// through `onPermissionDenied` each time it renders so.
//
// The model lives as long as the wrapper's place in the tree: a parent that
// renders the wrapper again (with a new model) keeps the first model, its
// granted screen and its session; a wrapper at a new place, or with a new
// `.id`, starts from the beginning.
//
//   View body() const {
//     return PermissionsWrapper(Permission::camera, manager, openCamera, tracker, primer,
//                               [] { leave(); },
//                               [](std::shared_ptr<CameraSessionProtocol> session) {
//                                 return CameraScreen{session};
//                               });
//   }

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "Core/ui/screens/permissions_wrapper_view_model.h"
#include "platform/ui/view.h"

namespace core {

namespace detail {
platform::ui::View permissionsWrapperBody(
    const std::shared_ptr<PermissionsWrapperViewModel>& viewModel,
    const std::function<platform::ui::View(std::shared_ptr<CameraSessionProtocol>)>& wrappedBody,
    const std::function<void()>& onPermissionDenied);
}  // namespace detail

template <class Content>
requires std::is_convertible_v<Content, platform::ui::View>
struct PermissionsWrapper {
  using WrappedBody = std::function<Content(std::shared_ptr<CameraSessionProtocol>)>;

  // Makes the model from the first five values; asks nothing yet.
  PermissionsWrapper(Permission permission,
                     std::shared_ptr<const PermissionsManaging> permissionsManager,
                     PermissionsWrapperViewModel::GetCameraSession getCameraSession,
                     std::shared_ptr<const AnalyticsTrackerProtocol> analyticsTracker,
                     std::shared_ptr<const PrimerTranslations> translations,
                     std::function<void()> onPermissionDenied, WrappedBody wrappedBody)
      : viewModel(PermissionsWrapperViewModel::make(permission, std::move(permissionsManager),
                                                    getCameraSession, std::move(analyticsTracker),
                                                    std::move(translations))),
        getCameraSession(std::move(getCameraSession)),
        wrappedBody(std::move(wrappedBody)),
        onPermissionDenied(std::move(onPermissionDenied)) {}

  std::shared_ptr<PermissionsWrapperViewModel> viewModel;
  // Only the model calls it.
  PermissionsWrapperViewModel::GetCameraSession getCameraSession;
  WrappedBody wrappedBody;
  std::function<void()> onPermissionDenied;

  platform::ui::View body() const {
    return detail::permissionsWrapperBody(
        viewModel,
        [build = wrappedBody](std::shared_ptr<CameraSessionProtocol> session) {
          return platform::ui::View(build(std::move(session)));
        },
        onPermissionDenied);
  }
};

template <class GetSession, class OnDenied, class Builder>
PermissionsWrapper(Permission, std::shared_ptr<const PermissionsManaging>, GetSession,
                   std::shared_ptr<const AnalyticsTrackerProtocol>,
                   std::shared_ptr<const PrimerTranslations>, OnDenied, Builder)
    -> PermissionsWrapper<std::invoke_result_t<Builder, std::shared_ptr<CameraSessionProtocol>>>;

}  // namespace core
