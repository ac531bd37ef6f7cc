/*
 * Connects the session's preview layer to the view's frame source. Construction installs a handler
 * that passes each captured frame's bytes on, and layout resizes the layer and reads its gravity
 * again. Window changes drive the session.
 */
#include "Core/camera/camera_ui_view.h"

#include <span>
#include <utility>

#include "platform/media/capture_preview_layer.h"

namespace core {
// The layer is made through the member, because the parameter has already been moved from; this
// relies on cameraSession_ being declared before previewLayer_.
CameraUIView::CameraUIView(std::shared_ptr<CameraSessionProtocol> cameraSession)
    : cameraSession_(std::move(cameraSession)),
      previewLayer_(cameraSession_->createPreviewLayer()) {
  auto capture = std::dynamic_pointer_cast<platform::CaptureVideoPreviewLayer>(previewLayer_);
  // The cast is also null when the session made no layer, so one check covers both cases.
  if (!capture) return;
  setGravity(platform::frameGravity(capture->videoGravity()));
  // Frames come on the capture thread, possibly after the view is gone.
  capture->setFrameHandler([weak = std::weak_ptr<platform::ui::FrameSource>(frameSource())](
                               const std::shared_ptr<const platform::PixelBuffer>& frame) {
    auto source = weak.lock();
    if (!source) return;
    const auto order = frame->pixelFormat() == platform::kPixelFormat32BGRA
                           ? platform::ui::Bitmap::PixelOrder::bgra
                           : platform::ui::Bitmap::PixelOrder::argb;
    // Uses the row stride, not width times pixel size, so any padding at row ends is included.
    const std::span bytes(frame->baseAddress(),
                          frame->bytesPerRow() * static_cast<std::size_t>(frame->height()));
    source->presentPixels(frame->width(), frame->height(), frame->bytesPerRow(), bytes, order);
  });
}

void CameraUIView::layoutSubviews() {
  FrameView::layoutSubviews();
  if (!previewLayer_) return;
  const auto area = bounds();
  previewLayer_->setFrame({area.origin(), area.size()});
  if (auto capture = std::dynamic_pointer_cast<platform::CaptureVideoPreviewLayer>(previewLayer_))
    setGravity(platform::frameGravity(capture->videoGravity()));
}

void CameraUIView::didMoveToWindow() {
  FrameView::didMoveToWindow();
  if (window()) {
    cameraSession_->start();
  } else {
    cameraSession_->stop();
  }
}

}  // namespace core
