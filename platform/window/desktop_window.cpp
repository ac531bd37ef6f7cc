/*
 * Puts a GTK toplevel around a DesktopScreen and carries its signals into the application model.
 * Opening builds the toplevel, hands the DesktopWindow to the shared Host, which holds it until it
 * closes, and connects the signals last. Focus, minimising and closing then reach the LifeCycle,
 * whose state is passed on to the screen's scene. The other public calls mostly forward to the
 * screen. A host with a toplevel of its own gets the bare screen widget instead, without this life
 * cycle.
 */
#include "platform/window/desktop_window.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <utility>

#include "platform/notifications/notification_center.h"
#include "platform/ui/input/keyboard_focus.h"
#include "platform/window/internal/application_host.h"
#include "platform/window/internal/desktop_screen.h"
#include "platform/window/internal/life_cycle.h"
#include "platform/window/internal/window_probe.h"
#include "platform/window/screen_widget.h"

namespace platform::window {

// A toplevel of the application around the kit's screen: its title, its
// activation, minimising and closing, which the life cycle hears.
struct DesktopWindow::Impl {
  DesktopWindow* owner = nullptr;
  detail::DesktopScreen screen;
  std::string title;
  GtkWidget* gtkWindow = nullptr;  // referenced until the Impl goes
  GdkSurface* surface = nullptr;   // its toplevel surface, while there is one
  // Each life-cycle event leaves as a notification posted under its name on the default center.
  detail::LifeCycle lifeCycle{
      [](const std::string& name) { NotificationCenter::defaultCenter()->post(name); }};

  explicit Impl(std::shared_ptr<ui::controllers::Window> window) : screen(std::move(window)) {}

  // The handlers carry this Impl as their data, and the weak pointer writes into its surface
  // field, so both must be undone before the memory goes. A surface that GTK finalised earlier has
  // already set the field to null and is skipped.
  ~Impl() {
    if (surface != nullptr) {
      g_signal_handlers_disconnect_by_data(surface, this);
      g_object_remove_weak_pointer(G_OBJECT(surface), reinterpret_cast<gpointer*>(&surface));
    }
    if (gtkWindow != nullptr) {
      g_signal_handlers_disconnect_by_data(gtkWindow, this);
      g_object_unref(gtkWindow);
    }
  }

  void activationChanged() { screen.scene().setActivationState(lifeCycle.state()); }

  // Signals can still arrive while GTK tears the window down, so nothing is passed on once the
  // screen is closed.
  void focusChanged(bool focused) {
    if (!screen.isOpen()) return;
    screen.focusChanged(focused);
    lifeCycle.setFocused(focused);
    activationChanged();
  }

  void minimisedChanged(bool minimised) {
    if (!screen.isOpen()) return;
    lifeCycle.setMinimised(minimised);
    activationChanged();
  }

  // The window goes: the application terminates with its last window of
  // any kind (a host's own counts); another closes alone (the screen's
  // close ends a run it shows).
  void closed() {
    // Makes a second close request do nothing, so the life cycle ends once.
    if (!screen.isOpen()) return;
    if (screen.window().isKeyWindow()) screen.window().resignKey();
    // True when no other window shows: with two windows open, closing the first passes false and
    // closing the second passes true. This window is still visible here, so it is named as the
    // closing one and not counted.
    lifeCycle.close(!detail::Host::shared().windowShownBeside(GTK_WINDOW(gtkWindow)));
    activationChanged();
    screen.close();
    // Drops the Host's hold on the owner. The Host lets its reference go on a later turn of the
    // main queue, because this runs inside a GTK signal of the same window.
    detail::Host::shared().release(*owner);
  }

  static void onActiveChanged(GObject* object, GParamSpec*, gpointer data) {
    static_cast<Impl*>(data)->focusChanged(gtk_window_is_active(GTK_WINDOW(object)));
  }

  static gboolean onCloseRequest(GtkWindow*, gpointer data) {
    static_cast<Impl*>(data)->closed();
    // FALSE lets GTK go on and destroy the window. The reference taken in open keeps the gtkWindow
    // pointer valid until the destructor.
    return FALSE;
  }

  static void onSurfaceState(GObject* surface, GParamSpec*, gpointer data) {
    const auto state = gdk_toplevel_get_state(GDK_TOPLEVEL(surface));
    static_cast<Impl*>(data)->minimisedChanged((state & GDK_TOPLEVEL_STATE_MINIMIZED) != 0);
  }

  // Must run after the window is presented: the toplevel surface exists only once the window is
  // realized, and without it minimising would go unheard.
  void connectLifeCycle() {
    g_signal_connect(gtkWindow, "notify::is-active", G_CALLBACK(onActiveChanged), this);
    g_signal_connect(gtkWindow, "close-request", G_CALLBACK(onCloseRequest), this);
    GdkSurface* toplevel = gtk_native_get_surface(GTK_NATIVE(gtkWindow));
    if (toplevel != nullptr && GDK_IS_TOPLEVEL(toplevel)) {
      surface = toplevel;
      g_object_add_weak_pointer(G_OBJECT(surface), reinterpret_cast<gpointer*>(&surface));
      g_signal_connect(surface, "notify::state", G_CALLBACK(onSurfaceState), this);
    }
  }
};

std::shared_ptr<DesktopWindow> DesktopWindow::open(std::shared_ptr<ui::controllers::Window> window,
                                                   WindowOptions options) {
  if (!window) throw std::invalid_argument("no window to show");
  auto& host = detail::Host::shared();
  GtkApplication* application = host.ready();

  auto impl = std::make_unique<Impl>(std::move(window));
  impl->title = options.title;
  // GTK owns its toplevels and drops them on closing, so a reference of our own is added.
  impl->gtkWindow = GTK_WIDGET(g_object_ref(gtk_application_window_new(application)));
  gtk_window_set_title(GTK_WINDOW(impl->gtkWindow), options.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(impl->gtkWindow), std::max(options.width, 1),
                              std::max(options.height, 1));
  gtk_window_set_child(GTK_WINDOW(impl->gtkWindow), impl->screen.widget());
  impl->screen.connectKeys(impl->gtkWindow);

  // Moving the unique_ptr hands over ownership but leaves the Impl where it is, so this pointer
  // stays good.
  auto* raw = impl.get();
  std::shared_ptr<DesktopWindow> desktop(new DesktopWindow(std::move(impl)));
  raw->owner = desktop.get();
  host.windows.push_back(desktop);

  raw->activationChanged();
  raw->screen.resized(std::max(options.width, 1), std::max(options.height, 1));
  host.applyStyle();

  // As a desktop window focuses its first control as it shows.
  ui::focusAsTheWindowShows(raw->screen.window());
  gtk_window_present(GTK_WINDOW(raw->gtkWindow));
  raw->connectLifeCycle();
  return desktop;
}

DesktopWindow::DesktopWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

DesktopWindow::~DesktopWindow() = default;

ui::controllers::Window& DesktopWindow::window() const {
  return impl_->screen.window();
}

const std::string& DesktopWindow::title() const {
  return impl_->title;
}

bool DesktopWindow::isOpen() const {
  return impl_->screen.isOpen();
}

// Takes the same close-request path as the desktop's button, so closed() does the work for both.
void DesktopWindow::close() {
  if (!isOpen()) return;
  gtk_window_close(GTK_WINDOW(impl_->gtkWindow));
}

void DesktopWindow::writeScreenshot(const std::filesystem::path& file) {
  impl_->screen.writeScreenshot(file);
}

void DesktopWindow::click(ui::Point windowPoint) {
  impl_->screen.click(windowPoint);
}

void DesktopWindow::typeText(std::string_view text) {
  impl_->screen.textEvent({ui::TextInputKind::insert, std::string(text)});
}

int DesktopWindow::paintedFrames() const {
  return impl_->screen.paintedFrames();
}

// A sleeping clock alone is not enough: with 0 frames painted, nothing has been shown yet.
bool DesktopWindow::isIdle() const {
  return isOpen() && paintedFrames() > 0 && impl_->screen.asleep();
}

GtkWidget* screenWidget(std::shared_ptr<ui::controllers::Window> window) {
  if (!window) throw std::invalid_argument("no window to show");
  auto& host = detail::Host::shared();
  host.ready();
  // Taken before the move below, after which `window` can no longer be relied on.
  auto& shown = *window;
  GtkWidget* widget =
      detail::DesktopScreen::handOver(std::make_unique<detail::DesktopScreen>(std::move(window)));
  host.applyStyle();
  ui::focusAsTheWindowShows(shown);
  return widget;
}

namespace detail {

void watchDesktopStyle(const std::string& busAddress) {
  auto& host = Host::shared();
  // Comes first because its first use creates a default DesktopStyle, which would otherwise
  // replace the one made for this bus address.
  host.ready();
  host.watchStyle(busAddress);
  host.applyStyle();
}

int animationFrames(const DesktopWindow& window) {
  return window.impl_->screen.animationFrames();
}

ui::Point contentOrigin(const DesktopWindow& window) {
  const auto& impl = *window.impl_;
  graphene_point_t origin = GRAPHENE_POINT_INIT(0, 0);
  graphene_point_t inWindow = GRAPHENE_POINT_INIT(0, 0);
  if (!impl.screen.isOpen() ||
      !gtk_widget_compute_point(impl.screen.area(), impl.gtkWindow, &origin, &inWindow)) {
    return {};
  }
  // Surface coordinates count from the toplevel's surface, shadow and
  // title bar included.
  double surfaceX = 0;
  double surfaceY = 0;
  gtk_native_get_surface_transform(GTK_NATIVE(impl.gtkWindow), &surfaceX, &surfaceY);
  // With the area at (0, 40) in the window and a surface offset of (20, 15), the origin is (20,
  // 55).
  return {inWindow.x + surfaceX, inWindow.y + surfaceY};
}

}  // namespace detail

}  // namespace platform::window
