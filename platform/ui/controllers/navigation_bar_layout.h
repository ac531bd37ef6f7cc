#pragma once
// The navigation bar as the screen shows it: over the top of its navigation
// controller's view, below the top safe-area inset, with the top
// controller's bar buttons (a back button where the stack is deeper than one
// and the left side is free) and the appearance that controller asks for.
// The painter, the hit testing of bar buttons and the window's elements share
// this layout. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/geometry.h"
#include "platform/ui/image.h"
#include "platform/ui/text/text_measurer.h"
#include "platform/ui/text/text_style.h"

namespace platform::ui::controllers {
class BarButtonItem;
class NavigationController;
}  // namespace platform::ui::controllers

namespace platform::ui {

// The height of the bar below the top safe-area inset, in points.
inline constexpr double kNavigationBarHeight = controllers::NavigationBar::kHeight;

struct NavigationBarButton {
  enum class Kind { back, left, right };

  Kind kind = Kind::back;
  // The tapped item; none for the back button (a tap pops the stack).
  std::shared_ptr<controllers::BarButtonItem> item;
  // What takes taps: the content grown to at least 44 by 44 points.
  Rect frame;
  // An image (a named or bitmap image, or a system symbol) drawn as a
  // template in `tint`.
  std::optional<Image> image;
  Rect imageFrame;
  Color tint;
  // A title; a clear colour does not show.
  std::optional<std::string> title;
  TextStyle titleStyle;
  Rect titleFrame;
  Color titleColor;
};

struct NavigationBarLayout {
  // In the bounds of the navigation controller's view. The background runs
  // from the view's top to the bar's bottom.
  Rect background;
  Rect bar;
  // Painted from the back: the bar's own colour, then the appearance's
  // material, then the appearance's colour.
  std::vector<Color> backgroundLayers;
  // A hairline under the bar.
  std::optional<Color> shadow;
  double alpha = 1;
  std::vector<NavigationBarButton> buttons;
};

// None while the bar is hidden or the view is not loaded.
std::optional<NavigationBarLayout> layoutNavigationBar(
    controllers::NavigationController& navigation, const TextMeasurer& measurer);

// What a tap on the button does: the back button pops with animation, an
// item runs its action. Holds the navigation controller weakly.
std::function<void()> barButtonAction(controllers::NavigationController& navigation,
                                      const NavigationBarButton& button);

}  // namespace platform::ui
