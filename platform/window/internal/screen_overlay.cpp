#include "platform/window/internal/screen_overlay.h"

namespace platform::window::detail {
namespace {

gboolean grabChildFocus(GtkWidget* overlay) {
  GtkWidget* child = gtk_overlay_get_child(GTK_OVERLAY(overlay));
  return child != nullptr && gtk_widget_grab_focus(child);
}

void initClass(gpointer type, gpointer) {
  GTK_WIDGET_CLASS(type)->grab_focus = grabChildFocus;
}

// GtkOverlay keeps its structures private: the type takes their sizes.
GType screenOverlayType() {
  static const GType type = [] {
    GTypeQuery overlay;
    g_type_query(GTK_TYPE_OVERLAY, &overlay);
    return g_type_register_static_simple(GTK_TYPE_OVERLAY, "KitScreenOverlay", overlay.class_size,
                                         initClass, overlay.instance_size, nullptr, GTypeFlags{});
  }();
  return type;
}

}  // namespace

GtkWidget* newScreenOverlay() {
  return GTK_WIDGET(g_object_new(screenOverlayType(), nullptr));
}

}  // namespace platform::window::detail
