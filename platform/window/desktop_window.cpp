#include "platform/window/desktop_window.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/coding/fatal_error.h"
#include "platform/dispatch/main_queue.h"
#include "platform/notifications/notification_center.h"
#include "platform/ui/controllers/application.h"
#include "platform/ui/controllers/placed_views.h"
#include "platform/ui/controllers/view_controller.h"
#include "platform/ui/frame_source.h"
#include "platform/ui/input/event_dispatch.h"
#include "platform/ui/input/keyboard_focus.h"
#include "platform/ui/screen/window_painter.h"
#include "platform/ui/screen_updates.h"
#include "platform/window/internal/desktop_style.h"
#include "platform/window/internal/frame_textures.h"
#include "platform/window/internal/life_cycle.h"
#include "platform/window/internal/text_editing_keys.h"
#include "platform/window/internal/web_view_placement.h"
#include "platform/window/internal/window_probe.h"

namespace platform::window {
namespace {

using ui::controllers::Application;

// A wheel's notch in points.
constexpr double wheelStep = 40;

// What the keys that work the keyboard focus ask for.
enum class FocusKey { next, previous, activate, escape };

std::function<void(const detail::DeliveredInput&)>& inputObserver() {
  static std::function<void(const detail::DeliveredInput&)> observer;
  return observer;
}

void delivered(const detail::DeliveredInput& input) {
  if (auto& observer = inputObserver()) observer(input);
}

std::chrono::nanoseconds eventTime() {
  return Application::shared().clock()->now();
}

// GTK's own preference, the fallback when the portal gives none.
std::optional<UserInterfaceStyle> toolkitStyle() {
  GtkSettings* settings = gtk_settings_get_default();
  if (settings == nullptr) return std::nullopt;
  gboolean preferDark = FALSE;
  char* theme = nullptr;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &preferDark, "gtk-theme-name", &theme,
               nullptr);
  const std::string name = theme != nullptr ? theme : "";
  g_free(theme);
  const bool darkTheme = name.ends_with("-dark") || name.ends_with(":dark");
  if (preferDark || darkTheme) return UserInterfaceStyle::dark;
  return std::nullopt;
}

void openDisplay() {
  if (!MainQueue::isMainThread()) fatalError("desktop windows are made on the main thread");
  // Not once only: a display that appears later (a test's own) is still
  // found.
  gtk_init_check();
  if (gdk_display_get_default() == nullptr) {
    if (GdkDisplay* display = gdk_display_open(nullptr))
      gdk_display_manager_set_default_display(gdk_display_manager_get(), display);
  }
  if (gdk_display_get_default() == nullptr) throw NoDisplayError();
}

}  // namespace

NoDisplayError::NoDisplayError()
    : std::runtime_error(
          "no display to open a window on: set DISPLAY (or WAYLAND_DISPLAY), or run under a "
          "virtual X server: xvfb-run -a <command>") {}

// What every window shares: the application, the desktop's style and the
// open windows (held until they close, so a host may let go of its own).
struct Host {
  GtkApplication* application = nullptr;
  std::unique_ptr<detail::DesktopStyle> style;
  std::vector<std::shared_ptr<DesktopWindow>> windows;
  bool quitRequested = false;

  static const DesktopWindow::Impl& implOf(const DesktopWindow& window) { return *window.impl_; }

  static Host& shared() {
    // Never destroyed: GTK may still call in while the process exits.
    static Host* host = new Host();
    return *host;
  }

  GtkApplication* ready() {
    openDisplay();
    if (application == nullptr) {
      // No name on the bus: several instances (tests, demos) run side by side.
      application = gtk_application_new(nullptr, G_APPLICATION_NON_UNIQUE);
      g_application_register(G_APPLICATION(application), nullptr, nullptr);
      ui::controllers::hostPlacedViews();
      ui::setScreenMarkObserver([this] { wakeAll(); });
      style = std::make_unique<detail::DesktopStyle>(toolkitStyle,
                                                     [this](UserInterfaceStyle) { applyStyle(); });
      void (*refresh)(GObject*, GParamSpec*, gpointer) = [](GObject*, GParamSpec*, gpointer host) {
        static_cast<Host*>(host)->style->refresh();
      };
      GtkSettings* settings = gtk_settings_get_default();
      g_signal_connect(settings, "notify::gtk-application-prefer-dark-theme", G_CALLBACK(refresh),
                       this);
      g_signal_connect(settings, "notify::gtk-theme-name", G_CALLBACK(refresh), this);
    }
    return application;
  }

  void applyStyle();
  void wakeAll();
  void redrawAll(ui::ScreenMark mark);

  void watchStyle(std::optional<std::string> busAddress) {
    style.reset();
    style = std::make_unique<detail::DesktopStyle>(
        toolkitStyle, [this](UserInterfaceStyle) { applyStyle(); }, std::move(busAddress));
  }
};

struct DesktopWindow::Impl {
  DesktopWindow* owner = nullptr;
  std::shared_ptr<ui::controllers::Window> window;
  std::shared_ptr<ui::controllers::WindowScene> scene;
  std::string title;
  GtkWidget* gtkWindow = nullptr;  // referenced until the Impl goes
  GtkWidget* overlay = nullptr;
  GtkWidget* area = nullptr;
  GtkIMContext* inputMethod = nullptr;
  std::shared_ptr<detail::TextEditingTarget> textEditing;
  detail::LifeCycle lifeCycle{
      [](const std::string& name) { NotificationCenter::defaultCenter()->post(name); }};
  detail::WebViewPlacements placements;
  bool open = false;
  guint tick = 0;
  int frames = 0;
  // The image on screen and its texture: an unchanged repaint hands GTK the
  // same texture, so its renderer has nothing to redraw.
  std::shared_ptr<const ui::Painter> shown;
  GdkTexture* texture = nullptr;
  // The image as GTK draws it: the whole texture, or the parts around a
  // moving picture nothing is painted over (no need to blend a hole over
  // each of its frames).
  struct ImagePart {
    GdkTexture* texture;
    graphene_rect_t bounds;
  };
  std::vector<ImagePart> imageParts;
  // The moving pictures shown under the image, and whether the image holds
  // frames itself (then a new frame needs a new image).
  std::vector<ui::FrameLayer> frameLayers;
  int framesInImage = 0;
  detail::FrameTextures frameTextures;
  // What changed since the last drawing, as far as we asked for one: new
  // frames alone keep the image. A drawing GTK asks for itself paints it.
  ui::ScreenMark queued = ui::ScreenMark::none;
  ui::Point pointer;
  ui::Point dragStart;
  ui::Size size;

  ~Impl() {
    if (area != nullptr) g_object_set_data(G_OBJECT(area), "kit-window", nullptr);
    if (texture != nullptr) g_object_unref(texture);
    for (const auto& part : imageParts) g_object_unref(part.texture);
    if (inputMethod != nullptr) g_object_unref(inputMethod);
    if (gtkWindow != nullptr) g_object_unref(gtkWindow);
  }

  // The desktop's size (in points) and scale become the screen's.
  void resized(int width, int height) {
    if (!open) return;
    const double scale = gtk_widget_get_scale_factor(area);
    size = {static_cast<double>(std::max(width, 0)), static_cast<double>(std::max(height, 0))};
    if (const auto& screen = window->screen()) screen->setBounds({size.width, size.height}, scale);
    window->setFrame({0, 0, size.width, size.height});
    window->setNeedsLayout();
    scene->setInterfaceOrientation(size.width > size.height
                                       ? ui::controllers::InterfaceOrientation::landscapeRight
                                       : ui::controllers::InterfaceOrientation::portrait);
    ui::setNeedsDisplay();
    redraw(ui::ScreenMark::whole);
  }

  void layout() { window->layoutIfNeeded(); }

  // Asks GTK for a drawing that shows what was marked.
  void redraw(ui::ScreenMark mark) {
    if (!open) return;
    queued = std::max(queued, mark);
    gtk_widget_queue_draw(area);
  }

  // The painter's image goes to GTK as a texture borrowing its pixels: the
  // renderer uploads it as it is instead of replaying a drawing. Moving
  // pictures go under it, each frame a texture over its own pixels, where
  // the image left holes for them; new frames alone reuse the image.
  void snapshot(GtkSnapshot* snapshot) {
    layout();
    const double scale = gtk_widget_get_scale_factor(area);
    const bool reuse = std::exchange(queued, ui::ScreenMark::none) == ui::ScreenMark::frames &&
                       texture != nullptr && framesInImage == 0;
    ++frames;
    if (!reuse && !paint(scale)) return;
    for (const auto& layer : frameLayers) appendFrame(snapshot, layer);
    frameTextures.shown();
    for (const auto& part : imageParts)
      gtk_snapshot_append_texture(snapshot, part.texture, &part.bounds);
  }

  // A new image of the window; false when there is none (the window is
  // larger than memory allows).
  bool paint(double scale) {
    auto painter =
        std::make_shared<ui::Painter>(window->bounds().width, window->bounds().height, scale);
    {
      ui::FrameLayers layers(*painter);
      ui::paintWindow(*window, *painter);
      frameLayers = layers.layers();
      framesInImage = layers.paintedInImage();
    }
    const auto image = painter->pixelRows();
    const int width = painter->pixelWidth();
    const int height = painter->pixelHeight();
    if (image.data == nullptr || width <= 0 || height <= 0) {
      frameLayers.clear();
      return false;
    }
    if (texture == nullptr || !sameImage(*shown, *painter)) {
      if (texture != nullptr) g_object_unref(texture);
      std::shared_ptr<const ui::Painter> painted = std::move(painter);
      texture = detail::textureOver(painted, image, width, height);
      shown = std::move(painted);
      cutImage(scale);
    }
    return true;
  }

  // The image in parts around the largest moving picture's hole when
  // nothing is painted over it, else whole.
  void cutImage(double scale) {
    for (const auto& part : imageParts) g_object_unref(part.texture);
    imageParts.clear();
    const int width = shown->pixelWidth();
    const int height = shown->pixelHeight();
    const auto add = [&](int x, int y, int partWidth, int partHeight) {
      if (partWidth <= 0 || partHeight <= 0) return;
      const auto rows = shown->pixelRows();
      GdkTexture* part =
          x == 0 && y == 0 && partWidth == width && partHeight == height
              ? GDK_TEXTURE(g_object_ref(texture))
              : detail::textureOver(
                    shown,
                    {rows.data + static_cast<std::ptrdiff_t>(y) * rows.stride + 4 * x, rows.stride},
                    partWidth, partHeight);
      imageParts.push_back(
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
  std::optional<std::array<int, 4>> emptyHole(double scale) const {
    const auto largest =
        std::max_element(frameLayers.begin(), frameLayers.end(), [](const auto& a, const auto& b) {
          return a.visible.width * a.visible.height < b.visible.width * b.visible.height;
        });
    if (largest == frameLayers.end()) return std::nullopt;
    const ui::Rect& area = largest->visible;
    const int left =
        std::clamp(static_cast<int>(std::ceil(area.minX() * scale)), 0, shown->pixelWidth());
    const int top =
        std::clamp(static_cast<int>(std::ceil(area.minY() * scale)), 0, shown->pixelHeight());
    const int right =
        std::clamp(static_cast<int>(std::floor(area.maxX() * scale)), left, shown->pixelWidth());
    const int bottom =
        std::clamp(static_cast<int>(std::floor(area.maxY() * scale)), top, shown->pixelHeight());
    if (right == left || bottom == top) return std::nullopt;
    const auto rows = shown->pixelRows();
    for (int y = top; y < bottom; ++y) {
      const auto* row = rows.data + static_cast<std::ptrdiff_t>(y) * rows.stride;
      // Premultiplied: a transparent pixel is all zero.
      const bool empty = std::all_of(row + 4 * left, row + 4 * right,
                                     [](unsigned char byte) { return byte == 0; });
      if (!empty) return std::nullopt;
    }
    return std::array{left, top, right, bottom};
  }

  // A moving picture's colour and latest frame by its gravity, clipped to
  // what the image leaves of its bounds.
  void appendFrame(GtkSnapshot* snapshot, const ui::FrameLayer& layer) {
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
      gtk_snapshot_append_texture(snapshot, frameTextures.texture(*frame), &placed);
    }
    gtk_snapshot_pop(snapshot);
  }

  static bool sameImage(const ui::Painter& shown, const ui::Painter& painted) {
    if (shown.pixelWidth() != painted.pixelWidth() ||
        shown.pixelHeight() != painted.pixelHeight()) {
      return false;
    }
    const auto before = shown.pixelRows();
    const auto after = painted.pixelRows();
    const auto rowBytes = static_cast<std::size_t>(painted.pixelWidth()) * 4;
    for (int row = 0; row < painted.pixelHeight(); ++row) {
      if (std::memcmp(before.data + static_cast<std::ptrdiff_t>(row) * before.stride,
                      after.data + static_cast<std::ptrdiff_t>(row) * after.stride,
                      rowBytes) != 0) {
        return false;
      }
    }
    return true;
  }

  // The frame clock runs while the screen changes: a mark wakes it.
  void wake() {
    if (open && tick == 0) tick = gtk_widget_add_tick_callback(area, onFrame, this, nullptr);
  }

  // Each frame of the display while awake: a repaint when the screen was
  // marked or something animates, pages following their views; asleep
  // again after a frame with nothing to do.
  bool frame() {
    if (!open) return false;
    layout();
    const auto taken = ui::takeScreenMark();
    const auto mark = ui::isAnimating() ? ui::ScreenMark::whole : taken;
    const bool changed = mark != ui::ScreenMark::none;
    // The mark is the application's: every window shows what changed.
    if (changed) Host::shared().redrawAll(mark);
    placements.update(*window, GTK_OVERLAY(overlay));
    if (!changed) tick = 0;
    return changed;
  }

  static gboolean onFrame(GtkWidget*, GdkFrameClock*, gpointer data) {
    return static_cast<Impl*>(data)->frame() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
  }

  void pointerEvent(ui::PointerPhase phase, ui::Point location) {
    if (!open) return;
    layout();
    pointer = location;
    const ui::PointerEvent event{phase, location, eventTime()};
    ui::sendPointerEvent(*window, event);
    delivered(event);
  }

  void scrollEvent(double dx, double dy) {
    if (!open) return;
    layout();
    const ui::ScrollEvent event{pointer, dx, dy, eventTime()};
    ui::sendScrollEvent(*window, event);
    delivered(event);
  }

  bool textEvent(ui::TextInputKind kind, std::string text) {
    return textEvent(ui::TextInputEvent{kind, std::move(text)});
  }

  bool textEvent(const ui::TextInputEvent& event) {
    if (!open) return false;
    layout();
    const bool taken = ui::sendTextInputEvent(*window, event);
    delivered(event);
    return taken;
  }

  // Only while the screen has the desktop's focus: a page keeps its own keys.
  bool focusKey(FocusKey key) {
    if (!open) return false;
    GtkWidget* focus = gtk_root_get_focus(GTK_ROOT(gtkWindow));
    if (focus != nullptr && focus != area) return false;
    layout();
    switch (key) {
      case FocusKey::next:
        return ui::moveKeyboardFocus(*window, ui::FocusMove::next);
      case FocusKey::previous:
        return ui::moveKeyboardFocus(*window, ui::FocusMove::previous);
      case FocusKey::activate:
        // In a text field Space types and Return ends editing.
        return !ui::hasKeyboardFocus(*window) && ui::activateKeyboardFocus(*window);
      case FocusKey::escape:
        return ui::escapeWithKeyboard(*window);
    }
    return false;
  }

  void focusChanged(bool focused) {
    if (!open) return;
    if (focused) {
      window->makeKey();
      gtk_im_context_focus_in(inputMethod);
    } else {
      window->resignKey();
      gtk_im_context_focus_out(inputMethod);
    }
    lifeCycle.setFocused(focused);
    scene->setActivationState(lifeCycle.state());
  }

  void minimisedChanged(bool minimised) {
    if (!open) return;
    lifeCycle.setMinimised(minimised);
    scene->setActivationState(lifeCycle.state());
  }

  // The window goes: the application terminates with it.
  void closed() {
    if (!open) return;
    if (window->isKeyWindow()) window->resignKey();
    lifeCycle.close();
    scene->setActivationState(lifeCycle.state());
    open = false;
    placements.clear();
    auto& application = Application::shared();
    application.removeWindow(window);
    application.disconnect(scene);
    // Let go on a later turn: GTK is still inside one of ours.
    auto& windows = Host::shared().windows;
    auto it = std::find_if(windows.begin(), windows.end(),
                           [this](const auto& held) { return held.get() == owner; });
    if (it != windows.end()) {
      mainQueue()->async([held = *it] {});
      windows.erase(it);
    }
  }

  void connectInput();
  void connectLifeCycle();
};

void Host::wakeAll() {
  for (const auto& desktop : windows) desktop->impl_->wake();
}

void Host::redrawAll(ui::ScreenMark mark) {
  for (const auto& desktop : windows) desktop->impl_->redraw(mark);
}

void Host::applyStyle() {
  const auto current = style->style();
  setCurrentUserInterfaceStyle(current);
  for (const auto& desktop : windows) {
    auto& impl = *desktop->impl_;
    if (const auto& screen = impl.window->screen()) screen->setUserInterfaceStyle(current);
    impl.window->updateTraits();
    impl.redraw(ui::ScreenMark::whole);
  }
  ui::setNeedsDisplay();
}

namespace {

using Impl = DesktopWindow::Impl;

void onDragBegin(GtkGestureDrag*, double x, double y, gpointer data) {
  auto* self = static_cast<Impl*>(data);
  // Keys come back to the screen from a page clicked before.
  gtk_widget_grab_focus(self->area);
  self->dragStart = {x, y};
  self->pointerEvent(ui::PointerPhase::down, self->dragStart);
}

void onDragUpdate(GtkGestureDrag*, double dx, double dy, gpointer data) {
  auto* self = static_cast<Impl*>(data);
  self->pointerEvent(ui::PointerPhase::move, {self->dragStart.x + dx, self->dragStart.y + dy});
}

void onDragEnd(GtkGestureDrag*, double dx, double dy, gpointer data) {
  auto* self = static_cast<Impl*>(data);
  self->pointerEvent(ui::PointerPhase::up, {self->dragStart.x + dx, self->dragStart.y + dy});
}

void onDragCancel(GtkGesture*, GdkEventSequence*, gpointer data) {
  auto* self = static_cast<Impl*>(data);
  self->pointerEvent(ui::PointerPhase::cancel, self->pointer);
}

void onPointerMoved(GtkEventControllerMotion*, double x, double y, gpointer data) {
  static_cast<Impl*>(data)->pointer = {x, y};
}

gboolean onScroll(GtkEventControllerScroll* controller, double dx, double dy, gpointer data) {
  const double step =
      gtk_event_controller_scroll_get_unit(controller) == GDK_SCROLL_UNIT_WHEEL ? wheelStep : 1;
  static_cast<Impl*>(data)->scrollEvent(dx * step, dy * step);
  return TRUE;
}

void onCommit(GtkIMContext*, const char* text, gpointer data) {
  static_cast<Impl*>(data)->textEvent(ui::TextInputKind::insert, text);
}

// Keys the input method did not take that edit the focused text.
gboolean onKeyPressed(GtkEventControllerKey*, guint key, guint, GdkModifierType modifiers,
                      gpointer data) {
  auto* self = static_cast<Impl*>(data);
  if (auto edit = detail::textEditingKey(key, modifiers))
    return self->textEvent(*edit) ? TRUE : FALSE;
  switch (key) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
      return self->textEvent(ui::TextInputKind::commit, {}) ? TRUE : FALSE;
    default:
      return FALSE;
  }
}

gboolean onFocusKey(GtkWidget*, GVariant* key, gpointer data) {
  return static_cast<Impl*>(data)->focusKey(static_cast<FocusKey>(g_variant_get_int32(key)))
             ? TRUE
             : FALSE;
}

void onActiveChanged(GObject* object, GParamSpec*, gpointer data) {
  static_cast<Impl*>(data)->focusChanged(gtk_window_is_active(GTK_WINDOW(object)));
}

gboolean onCloseRequest(GtkWindow*, gpointer data) {
  static_cast<Impl*>(data)->closed();
  return FALSE;
}

void onSurfaceState(GObject* surface, GParamSpec*, gpointer gtkWindow) {
  const auto state = gdk_toplevel_get_state(GDK_TOPLEVEL(surface));
  auto* self = static_cast<Impl*>(g_object_get_data(G_OBJECT(gtkWindow), "kit-window"));
  if (self != nullptr) self->minimisedChanged((state & GDK_TOPLEVEL_STATE_MINIMIZED) != 0);
}

// The drawing area with its own snapshot: it keeps the area's resize signal.
struct KitScreenArea {
  GtkDrawingArea parent;
};
struct KitScreenAreaClass {
  GtkDrawingAreaClass parent;
};
G_DEFINE_TYPE(KitScreenArea, kit_screen_area, GTK_TYPE_DRAWING_AREA)

void kit_screen_area_snapshot(GtkWidget* widget, GtkSnapshot* snapshot) {
  auto* self = static_cast<Impl*>(g_object_get_data(G_OBJECT(widget), "kit-window"));
  if (self != nullptr && self->open) self->snapshot(snapshot);
}

void kit_screen_area_class_init(KitScreenAreaClass* type) {
  GTK_WIDGET_CLASS(type)->snapshot = kit_screen_area_snapshot;
}

void kit_screen_area_init(KitScreenArea*) {}

void onResize(GtkDrawingArea*, int width, int height, gpointer data) {
  static_cast<Impl*>(data)->resized(width, height);
}

void onScaleChanged(GObject* area, GParamSpec*, gpointer data) {
  static_cast<Impl*>(data)->resized(gtk_widget_get_width(GTK_WIDGET(area)),
                                    gtk_widget_get_height(GTK_WIDGET(area)));
}

}  // namespace

void DesktopWindow::Impl::connectInput() {
  // Presses, drags and releases of the primary button or a touch.
  GtkGesture* drag = gtk_gesture_drag_new();
  g_signal_connect(drag, "drag-begin", G_CALLBACK(onDragBegin), this);
  g_signal_connect(drag, "drag-update", G_CALLBACK(onDragUpdate), this);
  g_signal_connect(drag, "drag-end", G_CALLBACK(onDragEnd), this);
  g_signal_connect(drag, "cancel", G_CALLBACK(onDragCancel), this);
  gtk_widget_add_controller(area, GTK_EVENT_CONTROLLER(drag));

  // Where the pointer is, for scrolling.
  GtkEventController* motion = gtk_event_controller_motion_new();
  g_signal_connect(motion, "enter", G_CALLBACK(onPointerMoved), this);
  g_signal_connect(motion, "motion", G_CALLBACK(onPointerMoved), this);
  gtk_widget_add_controller(area, motion);

  GtkEventController* scroll =
      gtk_event_controller_scroll_new(GTK_EVENT_CONTROLLER_SCROLL_BOTH_AXES);
  g_signal_connect(scroll, "scroll", G_CALLBACK(onScroll), this);
  gtk_widget_add_controller(area, scroll);

  // Keys go through the input method first; its text goes to the focused view.
  inputMethod = gtk_im_multicontext_new();
  gtk_im_context_set_client_widget(inputMethod, area);
  g_signal_connect(inputMethod, "commit", G_CALLBACK(onCommit), this);
  GtkEventController* keys = gtk_event_controller_key_new();
  gtk_event_controller_key_set_im_context(GTK_EVENT_CONTROLLER_KEY(keys), inputMethod);
  g_signal_connect(keys, "key-pressed", G_CALLBACK(onKeyPressed), this);
  gtk_widget_add_controller(gtkWindow, keys);

  // Focus keys, before the input method (Space would type) and before the
  // toolkit's own Tab, which moves between its widgets.
  GtkEventController* shortcuts = gtk_shortcut_controller_new();
  gtk_event_controller_set_propagation_phase(shortcuts, GTK_PHASE_CAPTURE);
  const std::pair<const char*, FocusKey> bindings[] = {
      {"Tab|KP_Tab", FocusKey::next},
      {"<Shift>Tab|<Shift>ISO_Left_Tab|<Shift>KP_Tab", FocusKey::previous},
      {"space|Return|KP_Enter", FocusKey::activate},
      {"Escape", FocusKey::escape},
  };
  for (const auto& [trigger, key] : bindings) {
    GtkShortcut* shortcut = gtk_shortcut_new(gtk_shortcut_trigger_parse_string(trigger),
                                             gtk_callback_action_new(onFocusKey, this, nullptr));
    gtk_shortcut_set_arguments(shortcut, g_variant_new_int32(static_cast<gint32>(key)));
    gtk_shortcut_controller_add_shortcut(GTK_SHORTCUT_CONTROLLER(shortcuts), shortcut);
  }
  gtk_widget_add_controller(gtkWindow, shortcuts);
  textEditing = std::make_shared<detail::TextEditingTarget>(detail::TextEditingTarget{
      [this](const ui::TextInputEvent& event) { return textEvent(event); },
      [this] { return open && ui::hasKeyboardFocus(*window); },
      [this] { return ui::selectedText(*window); }});
  gtk_widget_add_controller(gtkWindow, detail::textEditingShortcuts(textEditing));
}

void DesktopWindow::Impl::connectLifeCycle() {
  g_signal_connect(gtkWindow, "notify::is-active", G_CALLBACK(onActiveChanged), this);
  g_signal_connect(gtkWindow, "close-request", G_CALLBACK(onCloseRequest), this);
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(gtkWindow));
  if (surface != nullptr && GDK_IS_TOPLEVEL(surface)) {
    g_signal_connect_object(surface, "notify::state", G_CALLBACK(onSurfaceState), gtkWindow,
                            G_CONNECT_DEFAULT);
  }
}

std::shared_ptr<DesktopWindow> DesktopWindow::open(std::shared_ptr<ui::controllers::Window> window,
                                                   WindowOptions options) {
  if (!window) throw std::invalid_argument("no window to show");
  Host& host = Host::shared();
  GtkApplication* application = host.ready();

  auto impl = std::make_unique<Impl>();
  impl->window = std::move(window);
  impl->title = options.title;
  impl->scene = std::make_shared<ui::controllers::WindowScene>(impl->window->screen());
  impl->gtkWindow = GTK_WIDGET(g_object_ref(gtk_application_window_new(application)));
  gtk_window_set_title(GTK_WINDOW(impl->gtkWindow), options.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(impl->gtkWindow), std::max(options.width, 1),
                              std::max(options.height, 1));
  impl->overlay = gtk_overlay_new();
  impl->area = GTK_WIDGET(g_object_new(kit_screen_area_get_type(), nullptr));
  gtk_widget_set_focusable(impl->area, TRUE);
  gtk_overlay_set_child(GTK_OVERLAY(impl->overlay), impl->area);
  gtk_window_set_child(GTK_WINDOW(impl->gtkWindow), impl->overlay);
  g_object_set_data(G_OBJECT(impl->gtkWindow), "kit-window", impl.get());

  auto* raw = impl.get();
  g_object_set_data(G_OBJECT(raw->area), "kit-window", raw);
  g_signal_connect(raw->area, "resize", G_CALLBACK(onResize), raw);
  g_signal_connect(raw->area, "notify::scale-factor", G_CALLBACK(onScaleChanged), raw);

  g_signal_connect(raw->overlay, "get-child-position",
                   G_CALLBACK(detail::WebViewPlacements::childPosition), &raw->placements);
  raw->connectInput();

  std::shared_ptr<DesktopWindow> desktop(new DesktopWindow(std::move(impl)));
  raw->owner = desktop.get();
  raw->open = true;
  raw->wake();
  host.windows.push_back(desktop);

  // A desktop window has no notch or home indicator to keep clear of.
  raw->window->setSafeAreaInsets({});
  auto& model = Application::shared();
  model.addWindow(raw->window);
  model.connect(raw->scene);
  raw->scene->setActivationState(raw->lifeCycle.state());
  raw->resized(std::max(options.width, 1), std::max(options.height, 1));
  host.applyStyle();

  gtk_window_present(GTK_WINDOW(raw->gtkWindow));
  raw->connectLifeCycle();
  return desktop;
}

DesktopWindow::DesktopWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

DesktopWindow::~DesktopWindow() = default;

ui::controllers::Window& DesktopWindow::window() const {
  return *impl_->window;
}

const std::string& DesktopWindow::title() const {
  return impl_->title;
}

bool DesktopWindow::isOpen() const {
  return impl_->open;
}

void DesktopWindow::close() {
  if (!impl_->open) return;
  gtk_window_close(GTK_WINDOW(impl_->gtkWindow));
}

void DesktopWindow::writeScreenshot(const std::filesystem::path& file) {
  if (!impl_->open) throw std::runtime_error("the window is closed: no screenshot");
  impl_->layout();
  impl_->placements.update(*impl_->window, GTK_OVERLAY(impl_->overlay));
  detail::writeWidgetPNG(impl_->overlay, file);
}

void DesktopWindow::click(ui::Point windowPoint) {
  impl_->dragStart = windowPoint;
  impl_->pointerEvent(ui::PointerPhase::down, windowPoint);
  impl_->pointerEvent(ui::PointerPhase::up, windowPoint);
}

void DesktopWindow::typeText(std::string_view text) {
  impl_->textEvent(ui::TextInputKind::insert, std::string(text));
}

int DesktopWindow::paintedFrames() const {
  return impl_->frames;
}

bool DesktopWindow::isIdle() const {
  return impl_->open && impl_->frames > 0 && impl_->tick == 0;
}

namespace detail {

void setInputObserver(std::function<void(const DeliveredInput&)> observer) {
  inputObserver() = std::move(observer);
}

void watchDesktopStyle(const std::string& busAddress) {
  Host& host = Host::shared();
  host.ready();
  host.watchStyle(busAddress);
  host.applyStyle();
}

ui::Point contentOrigin(const DesktopWindow& window) {
  const auto& impl = Host::implOf(window);
  graphene_point_t origin = GRAPHENE_POINT_INIT(0, 0);
  graphene_point_t inWindow = GRAPHENE_POINT_INIT(0, 0);
  if (!impl.open || !gtk_widget_compute_point(impl.area, impl.gtkWindow, &origin, &inWindow)) {
    return {};
  }
  // Surface coordinates count from the toplevel's surface, shadow and
  // title bar included.
  double surfaceX = 0;
  double surfaceY = 0;
  gtk_native_get_surface_transform(GTK_NATIVE(impl.gtkWindow), &surfaceX, &surfaceY);
  return {inWindow.x + surfaceX, inWindow.y + surfaceY};
}

}  // namespace detail

int runApplication(std::function<void()> activate) {
  Host& host = Host::shared();
  host.ready();
  host.quitRequested = false;
  if (activate) activate();
  // The main queue's loop, for as long as a window is open.
  while (!host.quitRequested && !host.windows.empty()) {
    g_main_context_iteration(nullptr, TRUE);
  }
  return 0;
}

void quitApplication() {
  Host::shared().quitRequested = true;
  g_main_context_wakeup(nullptr);
}

}  // namespace platform::window
