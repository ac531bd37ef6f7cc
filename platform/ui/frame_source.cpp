/*
 * Keeps the newest frame handed in from any thread and paints it on request. A new frame replaces
 * the kept one under the mutex, then a task on the main queue marks the frames for display and
 * runs the waiting first-frame handler. Painting either draws into the image or, while a
 * collection for the same painter lives, clears a hole and records a layer for the host.
 */
#include "platform/ui/frame_source.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/dispatch/main_queue.h"
#include "platform/ui/render/path.h"
#include "platform/ui/screen_updates.h"

namespace platform::ui {
namespace {
// The innermost collection, linked to the ones it is nested in.
FrameLayers* innermostLayers = nullptr;
}  // namespace

FrameLayers::FrameLayers(const Painter& painter)
    : painter_(painter), outer_(std::exchange(innermostLayers, this)) {}

FrameLayers::~FrameLayers() {
  // Collections must end in the reverse order of their making; otherwise this would put back a
  // pointer to one already gone.
  innermostLayers = outer_;
}

FrameLayers* FrameLayers::collecting(const Painter& painter) {
  for (auto* layers = innermostLayers; layers != nullptr; layers = layers->outer_) {
    if (&layers->painter_ == &painter) return layers;
  }
  return nullptr;
}

Rect frameRect(Size size, const Rect& bounds, FrameGravity gravity) {
  if (gravity == FrameGravity::resize || !(size.width > 0) || !(size.height > 0) ||
      !std::isfinite(size.width) || !std::isfinite(size.height))
    return bounds;
  const double across = bounds.width / size.width;
  const double down = bounds.height / size.height;
  // A 1600x900 frame in 400x400 bounds gives 0.25 across and 0.44 down: fitting shows 400x225,
  // filling about 711x400.
  const double scale =
      gravity == FrameGravity::aspectFit ? std::min(across, down) : std::max(across, down);
  const Size shown{size.width * scale, size.height * scale};
  return {bounds.midX() - shown.width / 2, bounds.midY() - shown.height / 2, shown.width,
          shown.height};
}

std::shared_ptr<FrameSource> FrameSource::make() {
  return std::shared_ptr<FrameSource>(new FrameSource());
}

void FrameSource::present(Bitmap frame) {
  {
    std::lock_guard lock(mutex_);
    frame_ = std::move(frame);
    ++count_;
  }
  // One hop carries the mark for every frame that came before it runs.
  if (marking_.exchange(true)) return;
  mainQueue()->async([weak = weak_from_this()] {
    auto source = weak.lock();
    if (!source) return;
    // Cleared before marking, so a frame that arrives from here on queues a hop of its own instead
    // of relying on this one.
    source->marking_ = false;
    setFramesNeedDisplay();
    std::function<void()> handler;
    {
      std::lock_guard lock(source->mutex_);
      // Taken out under the lock but run after it is released: the handler may call back into this
      // source, whose mutex is not recursive.
      handler = std::exchange(source->firstFrame_, nullptr);
    }
    if (handler) handler();
  });
}

bool FrameSource::presentPixels(int width, int height, std::size_t bytesPerRow,
                                std::span<const std::uint8_t> bytes, Bitmap::PixelOrder order) {
  auto frame = Bitmap::fromPixels(width, height, bytesPerRow, bytes, order);
  if (!frame) return false;
  present(std::move(*frame));
  return true;
}

void FrameSource::clear() {
  {
    std::lock_guard lock(mutex_);
    if (!frame_) return;
    // The count stays, so a handler set after a clear still runs soon rather than waiting for
    // another frame.
    frame_.reset();
  }
  setFramesNeedDisplay();
}

std::optional<Bitmap> FrameSource::latestFrame() const {
  std::lock_guard lock(mutex_);
  return frame_;
}

std::uint64_t FrameSource::frameCount() const {
  std::lock_guard lock(mutex_);
  return count_;
}

void FrameSource::onFirstFrame(std::function<void()> handler) {
  {
    std::lock_guard lock(mutex_);
    if (count_ == 0) {
      firstFrame_ = std::move(handler);
      return;
    }
    // The hop of the first frame may still be queued; dropping the older handler keeps it from
    // running beside its replacement.
    firstFrame_ = nullptr;
  }
  if (handler) mainQueue()->async(std::move(handler));
}

void FrameSource::paint(Painter& painter, const Rect& bounds, FrameGravity gravity,
                        const Color& background) const {
  const Path area = Path::rect(bounds);
  if (auto* layers = FrameLayers::collecting(painter)) {
    const auto placed = background.alpha >= 1 ? painter.placement(bounds) : std::nullopt;
    if (placed) {
      painter.clear(area);
      if (placed->visible.width > 0 && placed->visible.height > 0)
        layers->layers_.push_back(
            {shared_from_this(), placed->rect, placed->visible, gravity, background});
      return;
    }
    ++layers->paintedInImage_;
  }
  const auto frame = latestFrame();
  if (!frame) {
    painter.fill(area, background);
    return;
  }
  const Size size{static_cast<double>(frame->pixelWidth()),
                  static_cast<double>(frame->pixelHeight())};
  const Rect shown = frameRect(size, bounds, gravity);
  // An opaque frame over the whole area hides the background: a video frame
  // that fills its view is not painted over a fill each time.
  const bool covered = frame->isOpaque() && shown.x <= bounds.x && shown.y <= bounds.y &&
                       shown.maxX() >= bounds.maxX() && shown.maxY() >= bounds.maxY();
  if (!covered) painter.fill(area, background);
  painter.save();
  // An aspectFill frame reaches past the bounds, and the clip cuts what lies outside.
  painter.clip(area);
  painter.drawBitmap(*frame, shown);
  painter.restore();
}

}  // namespace platform::ui
