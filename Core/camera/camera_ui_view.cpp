#include "Core/camera/camera_ui_view.h"

#include <utility>

namespace core {

CameraUIView::CameraUIView(std::shared_ptr<CameraSessionProtocol> cameraSession)
    : cameraSession_(std::move(cameraSession)),
      previewLayer_(cameraSession_->createPreviewLayer()) {}

void CameraUIView::layoutSubviews() {
  View::layoutSubviews();
  if (!previewLayer_) return;
  const auto area = bounds();
  previewLayer_->setFrame({area.origin(), area.size()});
}

void CameraUIView::didMoveToWindow() {
  View::didMoveToWindow();
  if (window()) {
    cameraSession_->start();
  } else {
    cameraSession_->stop();
  }
}

}  // namespace core
