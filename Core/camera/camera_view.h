#pragma once
// The camera preview in a declarative tree: hosts a CameraUIView made once
// for the session given. A later change of the session does not reach the
// hosted view.
//
//   View preview = platform::ui::PlatformViewWrapper(CameraView{session});

#include <memory>

#include "Core/camera/camera_ui_view.h"
#include "platform/ui/platform_view.h"

namespace core {

struct CameraView {
  using PlatformView = CameraUIView;

  std::shared_ptr<CameraSessionProtocol> cameraSession;

  std::shared_ptr<CameraUIView> makeView(platform::ui::PlatformViewContext<CameraView>&) const {
    return std::make_shared<CameraUIView>(cameraSession);
  }
  void updateView(CameraUIView&, platform::ui::PlatformViewContext<CameraView>&) const {}
};

}  // namespace core
