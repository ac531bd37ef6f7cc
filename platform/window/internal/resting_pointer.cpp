/*
 * Keeps the last motion event and puts it back in the display's queue after a frame, if the
 * pointer has not moved. A set clock_ means a replay is waiting; cancel ends the wait, and
 * afterFrame calls it so that each request fires once.
 */
#include "platform/window/internal/resting_pointer.h"

#include <cmath>
#include <utility>

namespace platform::window::detail {
namespace {

// Modifier keys such as Shift are left out: they do not stop a replay.
constexpr auto heldButtons = static_cast<GdkModifierType>(
    GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK | GDK_BUTTON4_MASK | GDK_BUTTON5_MASK);

}  // namespace

void RestingPointer::note(GdkEvent* event) {
  if (gdk_event_get_event_type(event) != GDK_MOTION_NOTIFY) return;
  motion_ = {gdk_event_ref(event), gdk_event_unref};
}

void RestingPointer::underItChanged(GtkWidget* widget) {
  // Changes before the same frame share one replay. moveAgain relies on motion_ being set here.
  if (!motion_ || clock_ != nullptr) return;
  GdkFrameClock* clock = gtk_widget_get_frame_clock(widget);
  if (clock == nullptr) return;
  // A motion put back now would be taken before the layout that moves the
  // pages: the toolkit hands motions on as a frame begins.
  clock_ = GDK_FRAME_CLOCK(g_object_ref(clock));
  frameSignal_ = g_signal_connect(clock_, "after-paint", G_CALLBACK(afterFrame), this);
  // Asks for the frame, as the signal might not come while nothing needs drawing.
  gdk_frame_clock_request_phase(clock_, GDK_FRAME_CLOCK_PHASE_AFTER_PAINT);
}

void RestingPointer::cancel() {
  if (clock_ == nullptr) return;
  g_signal_handler_disconnect(clock_, std::exchange(frameSignal_, 0));
  g_object_unref(std::exchange(clock_, nullptr));
}

void RestingPointer::afterFrame(GdkFrameClock*, gpointer data) {
  auto& self = *static_cast<RestingPointer*>(data);
  self.cancel();
  self.moveAgain();
}

void RestingPointer::moveAgain() const {
  GdkEvent* motion = motion_.get();
  GdkSurface* surface = gdk_event_get_surface(motion);
  GdkDevice* device = gdk_event_get_device(motion);
  if (surface == nullptr || device == nullptr || gdk_surface_is_destroyed(surface)) return;
  double x = 0;
  double y = 0;
  GdkModifierType held{};
  // False when the pointer is no longer over the surface.
  if (!gdk_surface_get_device_position(surface, device, &x, &y, &held)) return;
  double lastX = 0;
  double lastY = 0;
  gdk_event_get_position(motion, &lastX, &lastY);
  // Half a point of drift is allowed: from x 100 to 100.3 still counts as resting, 100.5 does not.
  if ((held & heldButtons) != 0 || std::abs(x - lastX) >= 0.5 || std::abs(y - lastY) >= 0.5) {
    return;
  }
  gdk_display_put_event(gdk_surface_get_display(surface), motion);
}

}  // namespace platform::window::detail
