/*
 * Registers a GtkOverlay subclass at run time that redirects two focus requests: a focus grab goes
 * to the overlay's main child, and a Tab move goes to a function stored on the widget.
 * setChainFocus stores or clears that function, and the class's focus handler looks it up at each
 * move.
 */
#include "platform/window/internal/screen_overlay.h"

#include <utility>

namespace platform::window::detail {
namespace {

using ChainFocus = std::function<bool(GtkDirectionType)>;

// Set by initClass when the class is first built, which comes before any instance exists, so
// focusInChain can rely on it.
GtkWidgetClass* overlayClass = nullptr;

GQuark chainFocusKey() {
  static const GQuark key = g_quark_from_static_string("kit-screen-chain-focus");
  return key;
}

gboolean grabChildFocus(GtkWidget* overlay) {
  GtkWidget* child = gtk_overlay_get_child(GTK_OVERLAY(overlay));
  return child != nullptr && gtk_widget_grab_focus(child);
}

gboolean focusInChain(GtkWidget* overlay, GtkDirectionType direction) {
  const auto* focus =
      static_cast<ChainFocus*>(g_object_get_qdata(G_OBJECT(overlay), chainFocusKey()));
  if (focus != nullptr && (direction == GTK_DIR_TAB_FORWARD || direction == GTK_DIR_TAB_BACKWARD)) {
    return (*focus)(direction) ? TRUE : FALSE;
  }
  return overlayClass->focus(overlay, direction);
}

void initClass(gpointer type, gpointer) {
  overlayClass = GTK_WIDGET_CLASS(g_type_class_peek_parent(type));
  GTK_WIDGET_CLASS(type)->grab_focus = grabChildFocus;
  GTK_WIDGET_CLASS(type)->focus = focusInChain;
}

// GtkOverlay keeps its structures private: the type takes their sizes.
GType screenOverlayType() {
  // The static runs the registration once, since a type name can be registered only once. The
  // instance adds no fields to GtkOverlay's, so the focus function is kept as object data instead.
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

void setChainFocus(GtkWidget* overlay, std::function<bool(GtkDirectionType)> focus) {
  // An empty std::function would throw when called, so the entry is removed instead and
  // focusInChain falls back to GtkOverlay.
  if (!focus) {
    g_object_set_qdata(G_OBJECT(overlay), chainFocusKey(), nullptr);
    return;
  }
  GDestroyNotify drop = [](gpointer held) { delete static_cast<ChainFocus*>(held); };
  // The overlay owns this copy: drop deletes it when another call replaces or clears it, or when
  // the overlay is finalized.
  g_object_set_qdata_full(G_OBJECT(overlay), chainFocusKey(), new ChainFocus(std::move(focus)),
                          drop);
}

}  // namespace platform::window::detail
