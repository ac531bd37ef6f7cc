#pragma once
// Shows a camera session's picture: the view hosts the preview layer the
// session makes for it and keeps that layer the size of its bounds. The
// layer's frames (when it is the capture session's own) are painted through
// the view's frame source, placed by the layer's video gravity. It also
// ties the session to the screen: entering a window starts the session,
// leaving one stops it (also when it already runs or stands still; repeated
// calls are the session's business). Going away does not stop the session.
// Main thread only, like every view.

#include <memory>

#include "Core/camera/camera_session_protocol.h"
#include "platform/media/layer.h"
#include "platform/ui/controllers/frame_view.h"

namespace core {

class CameraUIView : public platform::ui::controllers::FrameView {
 public:
  // Asks the session once for this view's preview layer; the view starts
  // with a zero frame.
  explicit CameraUIView(std::shared_ptr<CameraSessionProtocol> cameraSession);

  const std::shared_ptr<CameraSessionProtocol>& cameraSession() const { return cameraSession_; }
  // The layer the view hosts; none when the session made none.
  const std::shared_ptr<platform::Layer>& previewLayer() const { return previewLayer_; }

 protected:
  void layoutSubviews() override;
  void didMoveToWindow() override;

 private:
  const std::shared_ptr<CameraSessionProtocol> cameraSession_;
  const std::shared_ptr<platform::Layer> previewLayer_;
};

}  // namespace core
