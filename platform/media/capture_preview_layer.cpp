#include "platform/media/capture_preview_layer.h"

#include <algorithm>
#include <utility>

namespace platform {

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

void CaptureVideoPreviewLayer::present(const std::shared_ptr<const SampleBuffer>& sampleBuffer) {
  if (!sampleBuffer->imageBuffer()) return;
  std::lock_guard lock(mutex_);
  frame_ = sampleBuffer->imageBuffer();
}

ui::Size CaptureVideoPreviewLayer::videoSize() const {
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

ui::Rect CaptureVideoPreviewLayer::layerRectConverted(ui::Rect metadataOutputRect) const {
  const ui::Rect bounds = this->bounds();
  const ui::Size video = videoSize();
  // Where the whole frame shows within the bounds.
  ui::Rect shown = bounds;
  const auto gravity = videoGravity();
  if (gravity != LayerVideoGravity::resize && video.width > 0 && video.height > 0 &&
      bounds.width > 0 && bounds.height > 0) {
    const double widthScale = bounds.width / video.width;
    const double heightScale = bounds.height / video.height;
    const double scale = gravity == LayerVideoGravity::resizeAspect
                             ? std::min(widthScale, heightScale)
                             : std::max(widthScale, heightScale);
    shown.width = video.width * scale;
    shown.height = video.height * scale;
    shown.x = bounds.x + (bounds.width - shown.width) / 2;
    shown.y = bounds.y + (bounds.height - shown.height) / 2;
  }
  return {shown.x + metadataOutputRect.x * shown.width,
          shown.y + metadataOutputRect.y * shown.height, metadataOutputRect.width * shown.width,
          metadataOutputRect.height * shown.height};
}

}  // namespace platform
