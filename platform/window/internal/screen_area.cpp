#include "platform/window/internal/screen_area.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/ui/controllers/window.h"
#include "platform/ui/input/keyboard_focus.h"
#include "platform/ui/screen/window_painter.h"

namespace platform::window::detail {
namespace {

// The drawing area with its own snapshot (it keeps the area's resize
// signal) and the drawing state it shows.
struct KitScreenArea {
  GtkDrawingArea parent;
  ScreenArea* screen;
};
struct KitScreenAreaClass {
  GtkDrawingAreaClass parent;
};
G_DEFINE_TYPE(KitScreenArea, kit_screen_area, GTK_TYPE_DRAWING_AREA)

void kit_screen_area_snapshot(GtkWidget* widget, GtkSnapshot* snapshot) {
  if (auto* screen = reinterpret_cast<KitScreenArea*>(widget)->screen) screen->snapshot(snapshot);
}

void kit_screen_area_class_init(KitScreenAreaClass* type) {
  GTK_WIDGET_CLASS(type)->snapshot = kit_screen_area_snapshot;
}

void kit_screen_area_init(KitScreenArea* area) {
  area->screen = nullptr;
}

}  // namespace

ScreenArea::ScreenArea(std::shared_ptr<ui::controllers::Window> window,
                       std::function<void(ui::ScreenMark)> marked, std::function<void()> framed)
    : window_(std::move(window)), marked_(std::move(marked)), framed_(std::move(framed)) {
  auto* area = static_cast<KitScreenArea*>(g_object_new(kit_screen_area_get_type(), nullptr));
  area->screen = this;
  widget_ = GTK_WIDGET(g_object_ref_sink(area));
  gtk_widget_set_focusable(widget_, TRUE);
}

ScreenArea::~ScreenArea() {
  stop();
  reinterpret_cast<KitScreenArea*>(widget_)->screen = nullptr;
  if (texture_ != nullptr) g_object_unref(texture_);
  for (const auto& part : imageParts_) g_object_unref(part.texture);
  g_object_unref(widget_);
}

void ScreenArea::stop() {
  running_ = false;
  if (tick_ != 0) gtk_widget_remove_tick_callback(widget_, std::exchange(tick_, 0));
}

void ScreenArea::redraw(ui::ScreenMark mark) {
  // The image being painted shows it already.
  if (!running_ || painting_) return;
  queued_ = std::max(queued_, mark);
  gtk_widget_queue_draw(widget_);
}

void ScreenArea::wake() {
  if (running_ && tick_ == 0) tick_ = gtk_widget_add_tick_callback(widget_, onFrame, this, nullptr);
}

gboolean ScreenArea::onFrame(GtkWidget*, GdkFrameClock*, gpointer data) {
  return static_cast<ScreenArea*>(data)->frame() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

// Each frame of the display while awake: a repaint of every window when the
// screen was marked, of this one while something on it animates, pages
// following their views; asleep again after a frame with nothing to do. An
// animation elsewhere (in another window, in a view in none) keeps this one
// asleep.
bool ScreenArea::frame() {
  if (!running_) {
    tick_ = 0;
    return false;
  }
  window_->layoutIfNeeded();
  const auto mark = ui::takeScreenMark();
  // The mark is the application's.
  if (mark != ui::ScreenMark::none) marked_(mark);
  const bool animating = ui::isAnimating(window_.get());
  if (animating) {
    ++animationFrames_;
    redraw(ui::ScreenMark::whole);
  }
  framed_();
  const bool awake = mark != ui::ScreenMark::none || animating;
  if (!awake) tick_ = 0;
  return awake;
}

// The painter's image goes to GTK as a texture borrowing its pixels: the
// renderer uploads it as it is instead of replaying a drawing. Moving
// pictures go under it, each frame a texture over its own pixels, where
// the image left holes for them; new frames alone reuse the image.
void ScreenArea::snapshot(GtkSnapshot* snapshot) {
  if (!running_) return;
  window_->layoutIfNeeded();
  auto taken = ui::takeScreenMark();
  // A screen that appeared (a whole repaint; new frames alone never bring
  // one) takes the keyboard focus now: what its focus marks (a field's
  // caret, a scroll into sight) is this paint's, else the next tick painted
  // the same image again.
  if (std::max(queued_, taken) == ui::ScreenMark::whole) {
    ui::settleKeyboardFocus(*window_);
    window_->layoutIfNeeded();
    taken = std::max(taken, ui::takeScreenMark());
  }
  // What was marked since this frame's tick (a resize, the layout just
  // done) is painted now, and the other screens are told: the next tick
  // finds nothing left to paint, so a resize paints once, not twice.
  if (taken != ui::ScreenMark::none) {
    queued_ = std::max(queued_, taken);
    painting_ = true;
    marked_(taken);
    painting_ = false;
  }
  const double scale = gtk_widget_get_scale_factor(widget_);
  const bool reuse = std::exchange(queued_, ui::ScreenMark::none) == ui::ScreenMark::frames &&
                     texture_ != nullptr && framesInImage_ == 0;
  ++frames_;
  if (!reuse && !paint(scale)) return;
  for (const auto& layer : frameLayers_) appendFrame(snapshot, layer);
  frameTextures_.shown();
  for (const auto& part : imageParts_)
    gtk_snapshot_append_texture(snapshot, part.texture, &part.bounds);
}

// A new image of the window; false when there is none (the window is
// larger than memory allows).
bool ScreenArea::paint(double scale) {
  auto painter =
      std::make_shared<ui::Painter>(window_->bounds().width, window_->bounds().height, scale);
  {
    ui::FrameLayers layers(*painter);
    ui::paintWindow(*window_, *painter);
    frameLayers_ = layers.layers();
    framesInImage_ = layers.paintedInImage();
  }
  const auto image = painter->pixelRows();
  const int width = painter->pixelWidth();
  const int height = painter->pixelHeight();
  if (image.data == nullptr || width <= 0 || height <= 0) {
    frameLayers_.clear();
    return false;
  }
  if (texture_ == nullptr || !sameImage(*shown_, *painter)) {
    if (texture_ != nullptr) g_object_unref(texture_);
    std::shared_ptr<const ui::Painter> painted = std::move(painter);
    texture_ = textureOver(painted, image, width, height);
    shown_ = std::move(painted);
    cutImage(scale);
  }
  return true;
}

// The image in parts around the largest moving picture's hole when
// nothing is painted over it, else whole.
void ScreenArea::cutImage(double scale) {
  for (const auto& part : imageParts_) g_object_unref(part.texture);
  imageParts_.clear();
  const int width = shown_->pixelWidth();
  const int height = shown_->pixelHeight();
  const auto add = [&](int x, int y, int partWidth, int partHeight) {
    if (partWidth <= 0 || partHeight <= 0) return;
    const auto rows = shown_->pixelRows();
    GdkTexture* part =
        x == 0 && y == 0 && partWidth == width && partHeight == height
            ? GDK_TEXTURE(g_object_ref(texture_))
            : textureOver(
                  shown_,
                  {rows.data + static_cast<std::ptrdiff_t>(y) * rows.stride + 4 * x, rows.stride},
                  partWidth, partHeight);
    imageParts_.push_back(
        {part, GRAPHENE_RECT_INIT(static_cast<float>(x / scale), static_cast<float>(y / scale),
                                  static_cast<float>(partWidth / scale),
                                  static_cast<float>(partHeight / scale))});
  };
  const auto hole = emptyHole(scale);
  if (!hole) {
    add(0, 0, width, height);
    return;
  }
  const auto [left, top, right, bottom] = *hole;
  add(0, 0, width, top);
  add(0, top, left, bottom - top);
  add(right, top, width - right, bottom - top);
  add(0, bottom, width, height - bottom);
}

// The pixels (left, top, right, bottom) wholly inside the largest moving
// picture that the image leaves transparent; none when something is
// painted there.
std::optional<std::array<int, 4>> ScreenArea::emptyHole(double scale) const {
  const auto largest =
      std::max_element(frameLayers_.begin(), frameLayers_.end(), [](const auto& a, const auto& b) {
        return a.visible.width * a.visible.height < b.visible.width * b.visible.height;
      });
  if (largest == frameLayers_.end()) return std::nullopt;
  const ui::Rect& area = largest->visible;
  const int left =
      std::clamp(static_cast<int>(std::ceil(area.minX() * scale)), 0, shown_->pixelWidth());
  const int top =
      std::clamp(static_cast<int>(std::ceil(area.minY() * scale)), 0, shown_->pixelHeight());
  const int right =
      std::clamp(static_cast<int>(std::floor(area.maxX() * scale)), left, shown_->pixelWidth());
  const int bottom =
      std::clamp(static_cast<int>(std::floor(area.maxY() * scale)), top, shown_->pixelHeight());
  if (right == left || bottom == top) return std::nullopt;
  const auto rows = shown_->pixelRows();
  for (int y = top; y < bottom; ++y) {
    const auto* row = rows.data + static_cast<std::ptrdiff_t>(y) * rows.stride;
    // Premultiplied: a transparent pixel is all zero.
    const bool empty =
        std::all_of(row + 4 * left, row + 4 * right, [](unsigned char byte) { return byte == 0; });
    if (!empty) return std::nullopt;
  }
  return std::array{left, top, right, bottom};
}

// A moving picture's colour and latest frame by its gravity, clipped to
// what the image leaves of its bounds.
void ScreenArea::appendFrame(GtkSnapshot* snapshot, const ui::FrameLayer& layer) {
  const auto toGraphene = [](const ui::Rect& rect) {
    return GRAPHENE_RECT_INIT(static_cast<float>(rect.x), static_cast<float>(rect.y),
                              static_cast<float>(rect.width), static_cast<float>(rect.height));
  };
  const graphene_rect_t visible = toGraphene(layer.visible);
  gtk_snapshot_push_clip(snapshot, &visible);
  const GdkRGBA colour{static_cast<float>(layer.background.red),
                       static_cast<float>(layer.background.green),
                       static_cast<float>(layer.background.blue), 1.0F};
  gtk_snapshot_append_color(snapshot, &colour, &visible);
  if (const auto frame = layer.source->latestFrame()) {
    const ui::Size size{static_cast<double>(frame->pixelWidth()),
                        static_cast<double>(frame->pixelHeight())};
    const graphene_rect_t placed = toGraphene(ui::frameRect(size, layer.bounds, layer.gravity));
    gtk_snapshot_append_texture(snapshot, frameTextures_.texture(*frame), &placed);
  }
  gtk_snapshot_pop(snapshot);
}

bool ScreenArea::sameImage(const ui::Painter& shown, const ui::Painter& painted) {
  if (shown.pixelWidth() != painted.pixelWidth() || shown.pixelHeight() != painted.pixelHeight()) {
    return false;
  }
  const auto before = shown.pixelRows();
  const auto after = painted.pixelRows();
  const auto rowBytes = static_cast<std::size_t>(painted.pixelWidth()) * 4;
  for (int row = 0; row < painted.pixelHeight(); ++row) {
    if (std::memcmp(before.data + static_cast<std::ptrdiff_t>(row) * before.stride,
                    after.data + static_cast<std::ptrdiff_t>(row) * after.stride, rowBytes) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace platform::window::detail
