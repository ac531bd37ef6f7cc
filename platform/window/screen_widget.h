#pragma once
// The kit's screen as a GTK 4 widget, for a GTK host that shows it in a
// window of its own beside its own widgets: the drawing area the screen
// layer paints a controller window into, the pages of web views over their
// views, the pointer, scrolling and keys (while it has the toolkit's focus)
// into the screen layer's event model, light and dark as the desktop's. Its
// size and scale are the screen's. The host's window keeps its own life
// cycle: the widget posts no life-cycle notifications, and focus on it makes
// the window key. A screen that appears on top in it (the first, a run's
// presented over it) takes the keyboard from the host's widgets, and
// gtk_widget_grab_focus on it gives it back. In the window's focus chain
// it is one place: Tab goes through the kit's controls (and its page) and
// on to the host's next widget, Shift+Tab back to its previous one, and
// Tab from the host's widgets comes into the kit at its first control
// (Shift+Tab at its last). Its window counts among the application's: a
// desktop window closed beside it is not the last. Destroyed, it posts the
// window's close as a desktop window's does, which ends a run shown in it.
// Main thread only; the host turns the main queue's GLib context (its own
// GTK main loop does).
//
//   GtkWidget* screen = platform::window::screenWidget(controllersWindow);
//   gtk_window_set_child(GTK_WINDOW(hostWindow), screen);

#include <memory>

#include "platform/ui/controllers/window.h"

// The toolkit's own declaration, so that this header needs no GTK headers.
typedef struct _GtkWidget GtkWidget;

namespace platform::window {

// A new widget showing `window` (its root controller set), floating: the
// widget tree it is put in owns it, and the screen goes when it is
// destroyed. Throws NoDisplayError (desktop_window.h) without a display.
GtkWidget* screenWidget(std::shared_ptr<ui::controllers::Window> window);

}  // namespace platform::window
