#pragma once
// Shows a session's video: keeps the latest frame for the view that hosts
// the layer to draw, fitted into the layer's bounds by its gravity.
//
// Metadata rectangles (what detectors report) are normalised to the frame as
// delivered: (0, 0) its top-left corner, (1, 1) its bottom-right, x to the
// right and y down, no rotation (Linux cameras deliver upright frames).
// Converting one gives the rectangle where that part of the frame shows in
// the layer's bounds: stretched to the bounds for `resize`, fitted whole and
// centred for `resizeAspect`, filling the bounds centred with the overflow
// cut for `resizeAspectFill`. The frame size is the latest frame's, else the
// active format's of the session's video device; with neither known the
// whole bounds stand for the frame.

#include <functional>
#include <memory>
#include <mutex>

#include "platform/media/capture_session.h"
#include "platform/media/geometry.h"
#include "platform/media/layer.h"
#include "platform/media/pixel_buffer.h"
#include "platform/media/sample_buffer.h"

namespace platform {
namespace ui {
enum class FrameGravity;
}

enum class LayerVideoGravity { resize, resizeAspect, resizeAspectFill };

// How a view paints frames of a layer with the gravity.
ui::FrameGravity frameGravity(LayerVideoGravity gravity);

class CaptureVideoPreviewLayer final : public Layer {
 public:
  static std::shared_ptr<CaptureVideoPreviewLayer> make(std::shared_ptr<CaptureSession> session);

  const std::shared_ptr<CaptureSession>& session() const { return session_; }
  LayerVideoGravity videoGravity() const;
  void setVideoGravity(LayerVideoGravity gravity);

  Rect layerRectConverted(Rect metadataOutputRect) const;

  // The latest frame of the running session; none before the first.
  std::shared_ptr<const PixelBuffer> currentFrame() const;
  // Hears of each new frame, on the thread that delivers it (the view that
  // hosts the layer paints it then). One handler; a new one replaces it.
  using FrameHandler = std::function<void(const std::shared_ptr<const PixelBuffer>&)>;
  void setFrameHandler(FrameHandler handler);

 private:
  friend class CaptureSession;
  explicit CaptureVideoPreviewLayer(std::shared_ptr<CaptureSession> session);
  void present(const std::shared_ptr<const SampleBuffer>& sampleBuffer);
  Size videoSize() const;

  std::shared_ptr<CaptureSession> session_;
  mutable std::mutex mutex_;
  LayerVideoGravity gravity_ = LayerVideoGravity::resizeAspect;
  std::shared_ptr<const PixelBuffer> frame_;
  FrameHandler frameHandler_;
};

}  // namespace platform
