#pragma once
// The overlay that holds the kit's screen (its drawing area, then the pages
// over it). It takes no focus of its own: asked for the focus, it gives it
// to the drawing area, so a host's gtk_widget_grab_focus on the screen's
// widget gives the screen the keyboard.

#include <gtk/gtk.h>

namespace platform::window::detail {

// A new overlay, floating.
GtkWidget* newScreenOverlay();

}  // namespace platform::window::detail
