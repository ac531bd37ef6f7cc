#pragma once
// The pages of a window: each web view whose placement is in the window
// shows in the window's overlay on its placement's rectangle, clipped to it
// and to its clipping ancestors, and hidden while the placement is off
// screen (hidden, transparent, out of the window) or something is
// presented over it, so that what is presented shows and takes input.
// It tells its screen when a page's own widget stops being the focus: the
// engine gives the focus away when the keyboard goes past a page's ends.

#include <gtk/gtk.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "platform/ui/controllers/placed_views.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/geometry.h"

namespace platform::window::detail {

// Where a view shows in its window: its rectangle and the part of it that
// is visible; none while it is off screen or under a presentation.
struct Placement {
  ui::Rect frame;
  ui::Rect visible;
  bool operator==(const Placement&) const = default;
};
std::optional<Placement> placementIn(const ui::controllers::Window& window,
                                     const ui::controllers::View& view);

class WebViewPlacements {
 public:
  // `lostFocus` hears of a page whose own widget stopped being the focus
  // (to a widget inside it or elsewhere).
  explicit WebViewPlacements(std::function<void(GtkWidget* page)> lostFocus = {})
      : lostFocus_(std::move(lostFocus)) {}
  ~WebViewPlacements();
  WebViewPlacements(const WebViewPlacements&) = delete;
  WebViewPlacements& operator=(const WebViewPlacements&) = delete;

  struct Changes {
    // A page shows, goes or lies elsewhere than before.
    bool moved = false;
    // The page in front did not show in front at the last update.
    bool appeared = false;
  };
  // Takes up the window's pages, places them and lets go of those that left.
  Changes update(const ui::controllers::Window& window, GtkOverlay* overlay);
  // The window went with its widgets.
  void clear();
  // The page in front of those the window shows now; null: none.
  GtkWidget* shownPage() const;
  // A frame was painted at `time` (g_get_monotonic_time()'s): a page it
  // showed with something drawn counts as seen from then on, until it
  // goes from sight.
  void painted(gint64 time);
  // Whether `widget` showed before `time` as far as pages go: false for a
  // page (or a widget in it) not seen since before then.
  bool seenBefore(GtkWidget* widget, gint64 time) const;
  // The page in front takes the keyboard; none shown: nothing happens.
  void focusShownPage() const;
  // The same as it shows: its first control takes the keyboard
  // (`PlacedView::takeKeyboardFocusAsItShows`).
  void focusShownPageAsItShows(bool ringed) const;

  // The overlay's get-child-position handler.
  static gboolean childPosition(GtkOverlay* overlay, GtkWidget* child, GdkRectangle* allocation,
                                gpointer self);

 private:
  struct Hosted {
    GtkWidget* clip = nullptr;  // a fixed container that clips the page
    GtkWidget* page = nullptr;
    GtkEventController* focus = nullptr;  // on the page, while hosted
    std::optional<Placement> placement;
    GdkRectangle allocation{};
    // When a frame first showed it drawn since it last came into sight;
    // 0: not yet. The engine takes input as soon as the page is in the
    // window, well before its first picture reaches the screen.
    gint64 seenSince = 0;
  };
  void release(GtkOverlay* overlay, Hosted& hosted, bool pageAlive);
  ui::controllers::PlacedView* shownView() const;
  static void onFocusChanged(GtkEventControllerFocus* focus, GParamSpec*, gpointer self);

  std::function<void(GtkWidget* page)> lostFocus_;
  std::map<std::uint64_t, Hosted> hosted_;
  std::uint64_t front_ = 0;  // the page in front at the last update; 0: none
};

// What the widget shows, rendered as the display shows it, at its scale.
void writeWidgetPNG(GtkWidget* widget, const std::filesystem::path& file);

}  // namespace platform::window::detail
