/*
 * Works out which part of each placed view can be seen in a window, and keeps its GTK widget in a
 * clipping container on the overlay to match. update() does this and fills hosted_, which the
 * other methods read: childPosition hands GTK the stored boxes, painted notes when a page first
 * draws, and seenBefore compares against that time. Pages are matched by serial, because a widget
 * pointer kept in hosted_ may belong to a page that is gone. writeWidgetPNG stands apart and
 * renders a widget to a file.
 */
#include "platform/window/internal/web_view_placement.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "platform/ui/controllers/view_controller.h"

namespace platform::window::detail {
namespace {

// Views this transparent count as gone.
constexpr double invisibleAlpha = 0.01;

bool finite(const ui::Rect& rect) {
  return std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) &&
         std::isfinite(rect.height);
}

// GTK takes whole pixels; a page's edge may lie between them.
int floorToInt(double value) {
  return static_cast<int>(std::clamp(std::floor(value), -1e6, 1e6));
}
int ceilToInt(double value) {
  return static_cast<int>(std::clamp(std::ceil(value), -1e6, 1e6));
}

// Whether the widget's last drawing holds anything: the engine draws
// nothing of a page that came into sight until its picture of it arrives.
bool drawsSomething(GtkWidget* widget) {
  GdkPaintable* paintable = gtk_widget_paintable_new(widget);
  GtkSnapshot* snapshot = gtk_snapshot_new();
  gdk_paintable_snapshot(paintable, GDK_SNAPSHOT(snapshot), gtk_widget_get_width(widget),
                         gtk_widget_get_height(widget));
  // Frees the snapshot and returns what was recorded in it, or null if nothing was. No pixels are
  // rendered for this.
  GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
  g_object_unref(paintable);
  if (node == nullptr) return false;
  gsk_render_node_unref(node);
  return true;
}

}  // namespace

// Empty when the page is not to be shown. Otherwise frame is the view's whole box in the window
// and visible is what the window and the clipping ancestors leave of it: in a window 800 high, a
// view at y 700 with height 300 keeps its frame, but its visible height is 100.
std::optional<Placement> placementIn(const ui::controllers::Window& window,
                                     const ui::controllers::View& view) {
  if (view.window().get() != &window) return std::nullopt;
  // Only what the topmost presentation shows is uncovered.
  if (const auto& root = window.rootViewController()) {
    // Follows the presentations to the last one; a view outside that controller's view counts as
    // covered. While that view is not loaded, nothing is ruled out here.
    auto top = root;
    while (top->presentedViewController()) top = top->presentedViewController();
    if (top->isViewLoaded() && !view.isDescendant(*top->viewIfLoaded())) return std::nullopt;
  }
  const ui::Rect frame = view.convert(view.bounds(), &window);
  if (!finite(frame)) return std::nullopt;
  const auto windowBounds = window.bounds();
  ui::Rect visible = frame.intersection({0, 0, windowBounds.width, windowBounds.height});
  for (const ui::controllers::View* current = &view; current != nullptr;) {
    // One hidden or nearly transparent ancestor is enough to hide the page. Each view's alpha is
    // tested by itself, not multiplied with its parents'.
    if (current->isHidden() || current->alpha() < invisibleAlpha) return std::nullopt;
    if (current != &view && current->clipsToBounds()) {
      visible = visible.intersection(current->convert(current->bounds(), &window));
    }
    auto parent = current->superview();
    current = parent.get();
  }
  if (visible.width < 1 || visible.height < 1) return std::nullopt;
  return Placement{frame, visible};
}

WebViewPlacements::~WebViewPlacements() = default;

// Works in three passes: host and place the pages of this window, release those that no longer
// belong to it, then find the front page. moved reports that a placement changed, appeared that a
// different page is now in front; having no page left in front does not count as appearing.
WebViewPlacements::Changes WebViewPlacements::update(const ui::controllers::Window& window,
                                                     GtkOverlay* overlay) {
  Changes changes;
  std::set<std::uint64_t> ours;
  std::set<std::uint64_t> alive;
  for (const auto& live : ui::controllers::placedViews()) {
    alive.insert(live.serial);
    auto* widget = static_cast<GtkWidget*>(live.view->toolkitWidget());
    const auto view = live.view->placement();
    const auto placedIn = view ? view->window() : nullptr;
    // A page whose view left every window (a push, a pop) stays, hidden,
    // until its view shows again: taking the engine's widget out of a
    // window and back costs it its rendering.
    const bool known = hosted_.contains(live.serial);
    // A page in another window is skipped and so stays out of ours, which makes the second pass
    // release it here. A page in no window is kept only if this window already hosts it.
    if (placedIn ? placedIn.get() != &window : !known) continue;
    ours.insert(live.serial);
    auto& hosted = hosted_[live.serial];
    if (hosted.clip == nullptr) {
      hosted.clip = gtk_fixed_new();
      gtk_widget_set_overflow(hosted.clip, GTK_OVERFLOW_HIDDEN);
      // Hidden until a placement is known, so the page does not show at a position GTK picks.
      gtk_widget_set_visible(hosted.clip, FALSE);
      gtk_overlay_add_overlay(overlay, hosted.clip);
      // From another window it was placed in before.
      live.view->leaveContainer();
      gtk_fixed_put(GTK_FIXED(hosted.clip), widget, 0, 0);
      hosted.page = widget;
      hosted.focus = gtk_event_controller_focus_new();
      g_signal_connect(hosted.focus, "notify::is-focus", G_CALLBACK(onFocusChanged), this);
      gtk_widget_add_controller(widget, hosted.focus);
    }
    const auto placement = view ? placementIn(window, *view) : std::nullopt;
    // A page hosted just now but not visible yet also ends here, with its clip still hidden.
    if (placement == hosted.placement) continue;
    changes.moved = true;
    hosted.placement = placement;
    if (!placement) {
      gtk_widget_set_visible(hosted.clip, FALSE);
      continue;
    }
    const int x = floorToInt(placement->visible.minX());
    const int y = floorToInt(placement->visible.minY());
    // The clip gets the visible part in whole pixels: from x 10.4 to 50.2 it starts at 10 and is
    // 51 - 10 = 41 wide.
    hosted.allocation = {x, y, std::max(1, ceilToInt(placement->visible.maxX()) - x),
                         std::max(1, ceilToInt(placement->visible.maxY()) - y)};
    const int pageX = floorToInt(placement->frame.minX());
    const int pageY = floorToInt(placement->frame.minY());
    // The page keeps its full size and is shifted inside the clip, which cuts off the rest. With
    // the frame's top at -30 and the visible top at 0, it sits at -30 and its first 30 pixels are
    // hidden.
    gtk_fixed_move(GTK_FIXED(hosted.clip), hosted.page, pageX - x, pageY - y);
    gtk_widget_set_size_request(hosted.page,
                                std::max(1, ceilToInt(placement->frame.maxX()) - pageX),
                                std::max(1, ceilToInt(placement->frame.maxY()) - pageY));
    gtk_widget_set_visible(hosted.clip, TRUE);
    // A move may change no size request, so the overlay is told to allocate again; childPosition
    // then hands it the new box.
    gtk_widget_queue_allocate(GTK_WIDGET(overlay));
  }
  for (auto it = hosted_.begin(); it != hosted_.end();) {
    if (ours.contains(it->first)) {
      ++it;
      continue;
    }
    changes.moved = changes.moved || it->second.placement.has_value();
    release(overlay, it->second, alive.contains(it->first));
    it = hosted_.erase(it);
  }
  // 0 stands for no page, here and in front_, so a page's serial must not be 0.
  std::uint64_t front = 0;
  for (auto it = hosted_.rbegin(); it != hosted_.rend() && front == 0; ++it) {
    if (it->second.placement) front = it->first;
  }
  changes.appeared = front != 0 && front != front_;
  front_ = front;
  return changes;
}

// With pageAlive false the page pointer must not be used, and only the clip is removed. A living
// page may already sit in another window's clip, if that window's update ran first, so it is taken
// out only while this clip is still its parent.
void WebViewPlacements::release(GtkOverlay* overlay, Hosted& hosted, bool pageAlive) {
  // A page that went has left the container already, and its controllers
  // went with it.
  if (pageAlive) gtk_widget_remove_controller(hosted.page, hosted.focus);
  if (pageAlive && gtk_widget_get_parent(hosted.page) == hosted.clip) {
    gtk_fixed_remove(GTK_FIXED(hosted.clip), hosted.page);
  }
  gtk_overlay_remove_overlay(overlay, hosted.clip);
}

void WebViewPlacements::clear() {
  // The pages outlive the window: they hear nothing more of it.
  std::set<std::uint64_t> alive;
  // Pages missing from this list may be destroyed, so their stored pointers are left alone.
  for (const auto& live : ui::controllers::placedViews()) alive.insert(live.serial);
  for (auto& [serial, hosted] : hosted_) {
    if (alive.contains(serial)) gtk_widget_remove_controller(hosted.page, hosted.focus);
  }
  hosted_.clear();
  front_ = 0;
}

// Stamps the first paint at which a shown page draws something and keeps that time while it stays
// shown. Once hidden or unmapped it starts over, and has to draw again before it counts as seen.
void WebViewPlacements::painted(gint64 time) {
  for (auto& [serial, hosted] : hosted_) {
    if (!hosted.placement || !gtk_widget_get_mapped(hosted.page)) {
      hosted.seenSince = 0;
    } else if (hosted.seenSince == 0 && drawsSomething(hosted.page)) {
      hosted.seenSince = time;
    }
  }
}

// For a widget inside a page's clip, tells whether the page had drawn by the given time: seen
// since 500, it gives true for 600 and false for 400. Null and widgets outside the clips count as
// seen.
bool WebViewPlacements::seenBefore(GtkWidget* widget, gint64 time) const {
  if (widget == nullptr) return true;
  for (const auto& [serial, hosted] : hosted_) {
    if (widget != hosted.clip && !gtk_widget_is_ancestor(widget, hosted.clip)) continue;
    return hosted.seenSince != 0 && hosted.seenSince <= time;
  }
  return true;
}

// Searches from the back, as update() does for front_, so both settle on the same page.
GtkWidget* WebViewPlacements::shownPage() const {
  for (auto it = hosted_.rbegin(); it != hosted_.rend(); ++it) {
    if (it->second.placement) return it->second.page;
  }
  return nullptr;
}

ui::controllers::PlacedView* WebViewPlacements::shownView() const {
  GtkWidget* page = shownPage();
  if (page == nullptr) return nullptr;
  for (const auto& live : ui::controllers::placedViews()) {
    if (live.view->toolkitWidget() == page) return live.view;
  }
  return nullptr;
}

void WebViewPlacements::focusShownPage() const {
  if (auto* view = shownView()) view->takeKeyboardFocus();
}

void WebViewPlacements::focusShownPageAsItShows(bool ringed) const {
  if (auto* view = shownView()) view->takeKeyboardFocusAsItShows(ringed);
}

void WebViewPlacements::onFocusChanged(GtkEventControllerFocus* focus, GParamSpec*, gpointer self) {
  auto& placements = *static_cast<WebViewPlacements*>(self);
  // The signal comes for gaining focus as well as losing it; only a loss is passed on.
  if (gtk_event_controller_focus_is_focus(focus) || !placements.lostFocus_) return;
  placements.lostFocus_(gtk_event_controller_get_widget(GTK_EVENT_CONTROLLER(focus)));
}

gboolean WebViewPlacements::childPosition(GtkOverlay*, GtkWidget* child, GdkRectangle* allocation,
                                          gpointer self) {
  for (const auto& [serial, hosted] : static_cast<WebViewPlacements*>(self)->hosted_) {
    if (hosted.clip != child) continue;
    *allocation = hosted.allocation;
    return TRUE;
  }
  // For other children of the overlay, FALSE leaves the position to GtkOverlay's own layout.
  return FALSE;
}

void writeWidgetPNG(GtkWidget* widget, const std::filesystem::path& file) {
  const int width = std::max(1, gtk_widget_get_width(widget));
  const int height = std::max(1, gtk_widget_get_height(widget));
  const int scale = gtk_widget_get_scale_factor(widget);
  GdkPaintable* paintable = gtk_widget_paintable_new(widget);
  GtkSnapshot* snapshot = gtk_snapshot_new();
  // Draws in device pixels: a widget of 300 by 200 at scale factor 2 gives an image of 600 by 400,
  // the size the viewport below asks for.
  gtk_snapshot_scale(snapshot, static_cast<float>(scale), static_cast<float>(scale));
  gdk_paintable_snapshot(paintable, GDK_SNAPSHOT(snapshot), width, height);
  GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
  g_object_unref(paintable);
  GskRenderer* renderer = gtk_native_get_renderer(gtk_widget_get_native(widget));
  if (renderer == nullptr) {
    // The node is released by hand on this path too, since the throw skips the release below.
    if (node != nullptr) gsk_render_node_unref(node);
    throw std::runtime_error("the window is not on screen: no screenshot");
  }
  if (node == nullptr) {
    // Nothing drawn at all: a transparent image of the size.
    GdkRGBA clear{0, 0, 0, 0};
    graphene_rect_t bounds;
    graphene_rect_init(&bounds, 0, 0, static_cast<float>(width * scale),
                       static_cast<float>(height * scale));
    node = gsk_color_node_new(&clear, &bounds);
  }
  graphene_rect_t viewport;
  graphene_rect_init(&viewport, 0, 0, static_cast<float>(width * scale),
                     static_cast<float>(height * scale));
  GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &viewport);
  gsk_render_node_unref(node);
  const bool saved = gdk_texture_save_to_png(texture, file.c_str());
  g_object_unref(texture);
  if (!saved) throw std::runtime_error("could not write the screenshot to " + file.string());
}

}  // namespace platform::window::detail
