/*
 * Leaves the painting to the frame source and asks for a new display only when the gravity really
 * changes.
 */
#include "platform/ui/controllers/frame_view.h"

#include <utility>

#include "platform/ui/screen_updates.h"

namespace platform::ui::controllers {

// A null source is replaced by a new one, since draw() uses source_ without a check.
FrameView::FrameView(std::shared_ptr<FrameSource> source, Rect frame)
    : View(frame), source_(source ? std::move(source) : FrameSource::make()) {}

void FrameView::setGravity(FrameGravity gravity) {
  if (gravity_ == gravity) return;
  gravity_ = gravity;
  setNeedsDisplay();
}

void FrameView::draw(Painter& painter) const {
  const Color background = Color::fromUIColor(backgroundColor().value_or(UIColor(0, 0, 0, 1)));
  source_->paint(painter, bounds(), gravity_, background);
}

}  // namespace platform::ui::controllers
