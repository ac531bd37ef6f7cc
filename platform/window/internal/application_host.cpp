#include "platform/window/internal/application_host.h"

#include <algorithm>
#include <utility>

#include "platform/coding/fatal_error.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/controllers/placed_views.h"
#include "platform/window/internal/desktop_screen.h"

namespace platform::window {
namespace detail {
namespace {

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

Host& Host::shared() {
  static Host* host = new Host();
  return *host;
}

GtkApplication* Host::ready() {
  openDisplay();
  if (application == nullptr) {
    // No name on the bus: several instances (tests, demos) run side by side.
    application = gtk_application_new(nullptr, G_APPLICATION_NON_UNIQUE);
    g_application_register(G_APPLICATION(application), nullptr, nullptr);
    ui::controllers::hostPlacedViews();
    ui::setScreenMarkObserver([this] { wakeAll(); });
    style =
        std::make_unique<DesktopStyle>(toolkitStyle, [this](UserInterfaceStyle) { applyStyle(); });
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

void Host::add(DesktopScreen& screen) {
  screens.push_back(&screen);
}

void Host::remove(const DesktopScreen& screen) {
  std::erase(screens, &screen);
}

void Host::release(const DesktopWindow& window) {
  auto it = std::find_if(windows.begin(), windows.end(),
                         [&](const auto& held) { return held.get() == &window; });
  if (it == windows.end()) return;
  // Let go on a later turn: GTK is still inside one of ours.
  mainQueue()->async([held = *it] {});
  windows.erase(it);
}

bool Host::windowShownBeside(GtkWindow* closing) const {
  GListModel* toplevels = gtk_window_get_toplevels();
  bool shown = false;
  for (guint i = 0; !shown && i < g_list_model_get_n_items(toplevels); ++i) {
    auto* window = static_cast<GtkWindow*>(g_list_model_get_item(toplevels, i));
    const bool goesWithIt = closing != nullptr && gtk_window_get_transient_for(window) == closing &&
                            gtk_window_get_destroy_with_parent(window);
    shown = window != closing && !goesWithIt && gtk_widget_get_visible(GTK_WIDGET(window));
    g_object_unref(window);
  }
  return shown;
}

void Host::wakeAll() {
  for (auto* screen : screens) screen->wake();
}

void Host::redrawAll(ui::ScreenMark mark) {
  for (auto* screen : screens) screen->redraw(mark);
}

void Host::applyStyle() {
  const auto current = style->style();
  setCurrentUserInterfaceStyle(current);
  for (auto* screen : screens) screen->styleChanged(current);
  ui::setNeedsDisplay();
}

void Host::watchStyle(std::optional<std::string> busAddress) {
  style.reset();
  style = std::make_unique<DesktopStyle>(
      toolkitStyle, [this](UserInterfaceStyle) { applyStyle(); }, std::move(busAddress));
}

}  // namespace detail

NoDisplayError::NoDisplayError()
    : std::runtime_error(
          "no display to open a window on: set DISPLAY (or WAYLAND_DISPLAY), or run under a "
          "virtual X server: xvfb-run -a <command>") {}

// The loop is turned here rather than by g_application_run: that emits
// "shutdown" at the end of every run, after which GtkApplication has
// dropped its desktop state for good, while a process may run the
// application more than once (tests do) and keep a window open across a
// quit; and what the activation throws could not come back through a
// signal handler.
int runApplication(std::function<void()> activate) {
  auto& host = detail::Host::shared();
  host.ready();
  host.quitRequested = false;
  if (activate) activate();
  // The main queue's loop, for as long as a window of any kind shows.
  while (!host.quitRequested && host.windowShownBeside(nullptr)) {
    g_main_context_iteration(nullptr, TRUE);
  }
  return 0;
}

void quitApplication() {
  detail::Host::shared().quitRequested = true;
  g_main_context_wakeup(nullptr);
}

}  // namespace platform::window
