#pragma once
// A view showing a frame source's latest frame over its background colour
// (black when it has none), placed by its gravity: the camera preview, later
// video playback. The screen's painter draws it with draw().

#include <memory>

#include "platform/ui/controllers/view.h"
#include "platform/ui/frame_source.h"
#include "platform/ui/render/painter.h"

namespace platform::ui::controllers {

class FrameView : public View {
 public:
  explicit FrameView(std::shared_ptr<FrameSource> source = FrameSource::make(), Rect frame = {});

  const std::shared_ptr<FrameSource>& frameSource() const { return source_; }
  FrameGravity gravity() const { return gravity_; }
  void setGravity(FrameGravity gravity);

  // Paints in the view's own coordinates over its bounds.
  void draw(Painter& painter) const override;

 private:
  std::shared_ptr<FrameSource> source_;
  FrameGravity gravity_ = FrameGravity::aspectFit;
};

}  // namespace platform::ui::controllers
