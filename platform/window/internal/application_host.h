#pragma once
// What every window shares: the GtkApplication on the main queue's GLib
// context, the desktop's style, the screens shown (each repaints on the
// application's screen marks and follows the style), the open desktop
// windows (held until they close, so a host may let go of its own) and
// which windows of any kind show. Main thread only.

#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/screen_updates.h"
#include "platform/window/desktop_window.h"
#include "platform/window/internal/desktop_style.h"

namespace platform::window::detail {

class DesktopScreen;

struct Host {
  GtkApplication* application = nullptr;
  std::unique_ptr<DesktopStyle> style;
  std::vector<DesktopScreen*> screens;
  std::vector<std::shared_ptr<DesktopWindow>> windows;
  bool quitRequested = false;

  // Never destroyed: GTK may still call in while the process exits.
  static Host& shared();

  // Opens the display (NoDisplayError without one) and makes the
  // application on first use.
  GtkApplication* ready();

  void add(DesktopScreen& screen);
  void remove(const DesktopScreen& screen);
  void release(const DesktopWindow& window);
  // Whether a window of any kind shows besides `closing` (none: any): the
  // kit's desktop windows and a host's own, the screen widget in it or not;
  // a window that goes with `closing` does not count.
  bool windowShownBeside(GtkWindow* closing) const;

  void applyStyle();
  void wakeAll();
  void redrawAll(ui::ScreenMark mark);
  // Reads the style anew, from the portal on the bus at the address.
  void watchStyle(std::optional<std::string> busAddress);
};

}  // namespace platform::window::detail
