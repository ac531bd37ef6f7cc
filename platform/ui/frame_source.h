#pragma once
// The latest frame of a moving picture (the camera preview now, video
// playback later), for a view to paint. Frames come from any thread; each
// one replaces the last, and the screen is marked on the main queue once for
// the frames that came since it was last marked, so a screen showing frames
// repaints when a new one came and only then. Painting takes the kept frame
// as it stands: frames that came between two paints are never painted.
// A host that shows frames itself under the painted image (FrameLayers)
// shows a new frame without painting the rest of the screen again: frames
// mark only the frames (setFramesNeedDisplay).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/ui/geometry.h"
#include "platform/ui/render/bitmap.h"
#include "platform/ui/render/painter.h"

namespace platform::ui {

// How a frame lies in the rectangle it is painted into.
enum class FrameGravity {
  // Stretched over the rectangle.
  resize,
  // Whole, as large as fits, centred; the colour shows around it.
  aspectFit,
  // Covering the rectangle, centred; what lies outside is cut.
  aspectFill,
};

// Where a picture of `size` lies in `bounds` by the gravity; the bounds
// when the picture has no area.
Rect frameRect(Size size, const Rect& bounds, FrameGravity gravity);

class FrameSource : public std::enable_shared_from_this<FrameSource> {
 public:
  static std::shared_ptr<FrameSource> make();

  // Any thread. Keeps the frame as the latest.
  void present(Bitmap frame);
  // Any thread. A copy of raw BGRA pixels (see Bitmap::fromPixels); false,
  // keeping the last frame, when they are refused.
  bool presentPixels(int width, int height, std::size_t bytesPerRow,
                     std::span<const std::uint8_t> bytes,
                     Bitmap::PixelOrder order = Bitmap::PixelOrder::bgra);

  // Main thread. Drops the kept frame (a player emptied): only the colour
  // is painted until the next frame.
  void clear();

  // None before the first frame.
  std::optional<Bitmap> latestFrame() const;
  // Frames presented so far.
  std::uint64_t frameCount() const;
  // Main thread. Runs `handler` once on the main queue when the first frame
  // has come (soon, when one came already): a screen can wait for a picture
  // without asking again and again. A later call replaces a handler not yet
  // run.
  void onFirstFrame(std::function<void()> handler);

  // Main thread: the colour over `bounds`, then the latest frame by the
  // gravity, clipped to the bounds; or, for a host showing frames itself,
  // a hole there (FrameLayers).
  void paint(Painter& painter, const Rect& bounds, FrameGravity gravity,
             const Color& background) const;

 private:
  FrameSource() = default;

  mutable std::mutex mutex_;
  std::optional<Bitmap> frame_;
  std::uint64_t count_ = 0;
  std::function<void()> firstFrame_;
  // A mark is on its way to the main queue.
  std::atomic<bool> marking_{false};
};

// Where a host shows a frame source's frames under the painted image.
struct FrameLayer {
  std::shared_ptr<const FrameSource> source;
  // Where the source's bounds lie on the image, and the part of them the
  // clip leaves, in points of the image.
  Rect bounds;
  Rect visible;
  FrameGravity gravity = FrameGravity::aspectFit;
  // Opaque: nothing under the bounds shows through.
  Color background;
};

// While it lives, collects the frame sources painted into a painter. A
// source whose bounds land on the image as they are, under an opaque
// colour, leaves the visible part of its bounds transparent (the hole
// keeps whatever is painted over it later) and becomes a layer: the host
// shows the colour and the latest frame there, under the image, each time
// it shows it, so a new frame needs no new paint. Elsewhere (in an opacity
// group, under a turned transform, over a translucent colour) a source
// paints as usual and is counted: a new frame then needs a new paint.
// Main thread; the latest one made for a painter collects.
class FrameLayers {
 public:
  explicit FrameLayers(const Painter& painter);
  ~FrameLayers();
  FrameLayers(const FrameLayers&) = delete;
  FrameLayers& operator=(const FrameLayers&) = delete;

  // In the order they were painted.
  const std::vector<FrameLayer>& layers() const { return layers_; }
  // Sources that painted into the image all the same.
  int paintedInImage() const { return paintedInImage_; }

 private:
  friend class FrameSource;
  static FrameLayers* collecting(const Painter& painter);

  const Painter& painter_;
  FrameLayers* const outer_;
  std::vector<FrameLayer> layers_;
  int paintedInImage_ = 0;
};

}  // namespace platform::ui
