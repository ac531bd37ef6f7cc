/*
 * Keeps the latest video frame for drawing and maps normalised frame rectangles into the layer's
 * bounds. The session calls present on the delivering thread, while a view may read the frame or
 * change the gravity from another, so the mutex guards gravity, frame and handler.
 */
#include "platform/media/capture_preview_layer.h"

#include <algorithm>
#include <utility>

#include "platform/ui/frame_source.h"

namespace platform {

ui::FrameGravity frameGravity(LayerVideoGravity gravity) {
  switch (gravity) {
    case LayerVideoGravity::resize:
      return ui::FrameGravity::resize;
    case LayerVideoGravity::resizeAspect:
      return ui::FrameGravity::aspectFit;
    case LayerVideoGravity::resizeAspectFill:
      return ui::FrameGravity::aspectFill;
  }
  return ui::FrameGravity::aspectFit;
}

// The session needs a pointer to the finished layer, so registration follows construction. The
// layer holds the session strongly and the session holds the layer weakly, which avoids a
// reference cycle. A null session is allowed and leaves the layer unregistered.
std::shared_ptr<CaptureVideoPreviewLayer> CaptureVideoPreviewLayer::make(
    std::shared_ptr<CaptureSession> session) {
  auto layer = std::shared_ptr<CaptureVideoPreviewLayer>(new CaptureVideoPreviewLayer(session));
  if (session) session->addPreviewLayer(layer);
  return layer;
}

CaptureVideoPreviewLayer::CaptureVideoPreviewLayer(std::shared_ptr<CaptureSession> session)
    : session_(std::move(session)) {}

LayerVideoGravity CaptureVideoPreviewLayer::videoGravity() const {
  std::lock_guard lock(mutex_);
  return gravity_;
}

void CaptureVideoPreviewLayer::setVideoGravity(LayerVideoGravity gravity) {
  std::lock_guard lock(mutex_);
  gravity_ = gravity;
}

std::shared_ptr<const PixelBuffer> CaptureVideoPreviewLayer::currentFrame() const {
  std::lock_guard lock(mutex_);
  return frame_;
}

void CaptureVideoPreviewLayer::setFrameHandler(FrameHandler handler) {
  std::lock_guard lock(mutex_);
  frameHandler_ = std::move(handler);
}

void CaptureVideoPreviewLayer::present(const std::shared_ptr<const SampleBuffer>& sampleBuffer) {
  auto frame = sampleBuffer->imageBuffer();
  // A buffer without a picture leaves the previous frame in place and does not call the handler.
  if (!frame) return;
  FrameHandler handler;
  {
    std::lock_guard lock(mutex_);
    frame_ = frame;
    handler = frameHandler_;
  }
  // Outside the lock: the handler may read the layer.
  if (handler) handler(frame);
}

// Before the first frame, the size comes from the first input whose device has video. An empty
// size means neither source is known.
Size CaptureVideoPreviewLayer::videoSize() const {
  if (auto frame = currentFrame()) {
    return {static_cast<double>(frame->width()), static_cast<double>(frame->height())};
  }
  if (!session_) return {};
  for (const auto& input : session_->inputs()) {
    const auto& device = input->device();
    if (!device->hasMediaType(CaptureMediaType::video)) continue;
    const auto dimensions = device->activeFormat().dimensions;
    return {static_cast<double>(dimensions.width), static_cast<double>(dimensions.height)};
  }
  return {};
}

Rect CaptureVideoPreviewLayer::layerRectConverted(Rect metadataOutputRect) const {
  const Rect bounds = this->bounds();
  const Size video = videoSize();
  // Where the whole frame shows within the bounds.
  Rect shown = bounds;
  const auto gravity = videoGravity();
  // The fit takes the smaller scale and the fill the larger. A 1000x500 frame in 500x500 bounds
  // has scales 0.5 and 1: fitted it shows as 500x250 at y 125, filled as 1000x500 at x -250. The
  // size checks avoid dividing by zero; without usable sizes the whole bounds are used.
  if (gravity != LayerVideoGravity::resize && video.width > 0 && video.height > 0 &&
      bounds.size.width > 0 && bounds.size.height > 0) {
    const double widthScale = bounds.size.width / video.width;
    const double heightScale = bounds.size.height / video.height;
    const double scale = gravity == LayerVideoGravity::resizeAspect
                             ? std::min(widthScale, heightScale)
                             : std::max(widthScale, heightScale);
    shown.size = {video.width * scale, video.height * scale};
    shown.origin = {bounds.origin.x + (bounds.size.width - shown.size.width) / 2,
                    bounds.origin.y + (bounds.size.height - shown.size.height) / 2};
  }
  // Continuing the fitted example, the rectangle (0.5, 0.5) of size 0.5 x 0.5 lands at (250, 250)
  // with size 250x125. The result is not clipped, so with a filling gravity it can reach outside
  // the bounds.
  return Rect::make(shown.origin.x + metadataOutputRect.origin.x * shown.size.width,
                    shown.origin.y + metadataOutputRect.origin.y * shown.size.height,
                    metadataOutputRect.size.width * shown.size.width,
                    metadataOutputRect.size.height * shown.size.height);
}

}  // namespace platform
