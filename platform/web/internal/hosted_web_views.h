#pragma once
// The web views alive, for the window that hosts them: each with a serial
// number no later view reuses and the engine's widget. Main thread only.
// Widgets go into GtkFixed containers, which the page leaves when it goes.

#include <gtk/gtk.h>

#include <cstdint>
#include <vector>

namespace platform {
class WebView;
}

namespace platform::detail {

struct HostedWebView {
  std::uint64_t serial = 0;
  WebView* view = nullptr;
  GtkWidget* widget = nullptr;
};

// In the order they were made.
const std::vector<HostedWebView>& liveWebViews();

// Initialises the toolkit and opens the default display: false without one.
bool openDefaultDisplay();

// Takes a page out of the window it is in, if any.
void removeFromWindow(GtkWidget* page);

// From now on a desktop window places the pages: they wait unshown until it
// does, no longer in the stand-by window where the engine alone keeps them.
void setWindowHostsWebViews();

}  // namespace platform::detail
