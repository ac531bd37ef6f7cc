#pragma once
// The overlay that holds the kit's screen (its drawing area, then the pages
// over it). It takes no focus of its own: asked for the focus, it gives it
// to the drawing area, so a host's gtk_widget_grab_focus on the screen's
// widget gives the screen the keyboard. In a host's window, the toolkit's
// focus chain (Tab, Shift+Tab) asks the screen where it goes in it.

#include <gtk/gtk.h>

#include <functional>

namespace platform::window::detail {

// A new overlay, floating.
GtkWidget* newScreenOverlay();

// Where the focus goes as the toolkit's chain reaches the overlay going
// forward or back (GTK_DIR_TAB_*); false: on past it. Empty: as a
// GtkOverlay moves it among its children.
void setChainFocus(GtkWidget* overlay, std::function<bool(GtkDirectionType)> focus);

}  // namespace platform::window::detail
