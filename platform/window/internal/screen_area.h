#pragma once
// The drawing widget: a GTK drawing area whose snapshot is what the screen
// layer's painter paints of a window, handed to GTK as a texture over the
// painter's own pixels, with moving pictures (FrameSource) as layers under
// it. It repaints on the display's frame clock, which runs only while the
// screen was marked or something in its window animates; an unchanged image
// is handed over again as the same texture, so GTK draws nothing. Main
// thread only.

#include <gtk/gtk.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/frame_source.h"
#include "platform/ui/render/painter.h"
#include "platform/ui/screen_updates.h"
#include "platform/window/internal/frame_textures.h"

namespace platform::ui::controllers {
class Window;
}

namespace platform::window::detail {

class ScreenArea {
 public:
  // `marked` runs on each frame the screen was marked, with the mark: every
  // window shows what changed. `framed` runs on each frame awake (pages
  // follow their views).
  ScreenArea(std::shared_ptr<ui::controllers::Window> window,
             std::function<void(ui::ScreenMark)> marked, std::function<void()> framed);
  ~ScreenArea();
  ScreenArea(const ScreenArea&) = delete;
  ScreenArea& operator=(const ScreenArea&) = delete;

  // The widget, referenced while this lives; it paints nothing once this
  // goes or is stopped.
  GtkWidget* widget() const { return widget_; }

  // Asks GTK for a drawing that shows what was marked.
  void redraw(ui::ScreenMark mark);
  // The frame clock runs while the screen changes: a mark wakes it.
  void wake();
  // Paints and ticks no more (the window closed).
  void stop();

  // Frames painted so far.
  int paintedFrames() const { return frames_; }
  // Frames asked for so far because something in the window animates.
  int animationFrames() const { return animationFrames_; }
  // Whether the frame clock sleeps.
  bool asleep() const { return tick_ == 0; }

  // The widget's snapshot.
  void snapshot(GtkSnapshot* snapshot);

 private:
  struct ImagePart {
    GdkTexture* texture;
    graphene_rect_t bounds;
  };

  static gboolean onFrame(GtkWidget*, GdkFrameClock*, gpointer data);
  bool frame();
  bool paint(double scale);
  void cutImage(double scale);
  std::optional<std::array<int, 4>> emptyHole(double scale) const;
  void appendFrame(GtkSnapshot* snapshot, const ui::FrameLayer& layer);
  static bool sameImage(const ui::Painter& shown, const ui::Painter& painted);

  std::shared_ptr<ui::controllers::Window> window_;
  std::function<void(ui::ScreenMark)> marked_;
  std::function<void()> framed_;
  GtkWidget* widget_ = nullptr;
  bool running_ = true;
  // Inside the snapshot: a redraw asked then is the one being painted.
  bool painting_ = false;
  guint tick_ = 0;
  int frames_ = 0;
  int animationFrames_ = 0;
  // The image on screen and its texture: an unchanged repaint hands GTK the
  // same texture, so its renderer has nothing to redraw.
  std::shared_ptr<const ui::Painter> shown_;
  GdkTexture* texture_ = nullptr;
  // The image as GTK draws it: the whole texture, or the parts around a
  // moving picture nothing is painted over (no need to blend a hole over
  // each of its frames).
  std::vector<ImagePart> imageParts_;
  // The moving pictures shown under the image, and whether the image holds
  // frames itself (then a new frame needs a new image).
  std::vector<ui::FrameLayer> frameLayers_;
  int framesInImage_ = 0;
  FrameTextures frameTextures_;
  // What changed since the last drawing, as far as we asked for one: new
  // frames alone keep the image. A drawing GTK asks for itself paints it.
  ui::ScreenMark queued_ = ui::ScreenMark::none;
};

}  // namespace platform::window::detail
