#pragma once
// The display and the engine's widgets, for the web library itself. Main
// thread only. Widgets go into GtkFixed containers, which the page leaves
// when it goes.

#include <gtk/gtk.h>

namespace platform::detail {

// Initialises the toolkit and opens the default display: false without one.
bool openDefaultDisplay();

// Takes a page out of the window it is in, if any.
void removeFromWindow(GtkWidget* page);

}  // namespace platform::detail
