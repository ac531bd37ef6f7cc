#pragma once
// Views of the platform that a window lays over views of ours instead of
// painting them: a web page over its placement view. The library that makes
// such a view lists it here for as long as it lives; the library that shows
// windows (the desktop window) hosts them: it takes each up and lays it over
// its placement. Until a host says it places them, their own library keeps
// them somewhere of its own. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::ui::controllers {

class View;

class PlacedView {
 public:
  virtual ~PlacedView() = default;
  // Where it shows; nullptr: nowhere.
  virtual std::shared_ptr<View> placement() const = 0;
  // The toolkit's widget (a GtkWidget*), opaque here: the host puts it in
  // place.
  virtual void* toolkitWidget() const = 0;
  // Takes the widget out of the container that holds it (a window it was
  // placed in, where it waited for a host), for a host to put it in place.
  virtual void leaveContainer() = 0;
  // Takes the keyboard, as when the keyboard goes round into it past the
  // ends of the window's own elements.
  virtual void takeKeyboardFocus() = 0;
  // Whether it paints every point of its placement, hiding what lies under
  // it (a page with a background of its own).
  virtual bool isOpaque() const { return false; }
  // Takes the keyboard as it shows, as a screen that appears gives it to
  // its first control: what it had focused keeps it, else its first
  // control that takes focus (once one does, unless a key or a press came
  // first). `ringed`: the control shows its focus ring (the keyboard is in
  // use).
  virtual void takeKeyboardFocusAsItShows(bool ringed) = 0;
};

struct ListedPlacedView {
  // No later view reuses it.
  std::uint64_t serial = 0;
  PlacedView* view = nullptr;
};

void addPlacedView(PlacedView& view);
void removePlacedView(const PlacedView& view);
// In the order they were made.
const std::vector<ListedPlacedView>& placedViews();

// The host starts placing the views: those listed now leave where they
// waited, later ones wait for it unshown.
void hostPlacedViews();
bool placedViewsHosted();

}  // namespace platform::ui::controllers
