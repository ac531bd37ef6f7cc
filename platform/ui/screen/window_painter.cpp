#include "platform/ui/screen/window_painter.h"

#include <algorithm>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <utility>

#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/application.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/presentation_controller.h"
#include "platform/ui/controllers/screen_colors.h"
#include "platform/ui/controllers/screen_controllers.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/input/keyboard_focus.h"
#include "platform/ui/input/window_elements.h"
#include "platform/ui/screen/alert_panel.h"
#include "platform/ui/screen/navigation_bar.h"
#include "platform/ui/tree_painter.h"

namespace platform::ui {
namespace {

using controllers::AlertController;
using controllers::ModalPresentationStyle;
using controllers::NavigationController;
using controllers::PresentationController;
using controllers::View;
using controllers::ViewController;

// A rectangle with rounded corners, in window points.
struct RoundedArea {
  Rect frame;
  double cornerRadius = 0;
};

// What the views alone do not tell: which view belongs to a controller that
// paints more than its views (bars, alerts) and which view is the container
// of a sheet.
class HierarchyPainter {
 public:
  HierarchyPainter(Painter& painter, const TextMeasurer& measurer)
      : painter_(painter), measurer_(measurer) {}

  void collect(ViewController& root) { controllers_ = collectScreenControllers(root); }

  // The card an element of an alert lies on (its panel), in window points.
  std::optional<RoundedArea> cardOf(const WindowElement& element) const {
    if (!element.view) return std::nullopt;
    const auto it = controllers_.alerts.find(element.view.get());
    if (it == controllers_.alerts.end()) return std::nullopt;
    const auto layout = layoutAlertPanel(*it->second, measurer_);
    if (!layout) return std::nullopt;
    return RoundedArea{element.view->convert(layout->panel, nullptr), layout->cornerRadius};
  }

  Painter& painter() const { return painter_; }

  void paint(const View& view) {
    // What shows is the animations' current values, not the model's.
    const double alpha = view.presentationAlpha();
    if (view.isHidden() || alpha <= 0) return;
    const Rect frame = view.presentationFrame();
    const Rect bounds = view.bounds();
    // A plain view with nothing inside (a dimming view) paints only its
    // background, which takes the alpha itself: no group is needed.
    const bool plain = typeid(view) == typeid(View) && view.subviews().empty() &&
                       !controllers_.containers.contains(&view) &&
                       !controllers_.alerts.contains(&view) &&
                       !controllers_.navigations.contains(&view);
    const bool translucent = alpha < 1 && !plain;
    const double backgroundAlpha = translucent ? 1 : alpha;
    // A group saves the state too.
    if (translucent) {
      painter_.beginOpacityGroup(alpha);
    } else {
      painter_.save();
    }
    painter_.translate(frame.x, frame.y);
    if (view.clipsToBounds()) painter_.clip(Path::rect({0, 0, frame.width, frame.height}));
    painter_.translate(-bounds.x, -bounds.y);

    if (const auto& color = view.backgroundColor()) {
      auto fill = Color::fromUIColor(*color);
      fill.alpha *= backgroundAlpha;
      painter_.fill(Path::rect(bounds), fill);
    }
    if (auto it = controllers_.containers.find(&view); it != controllers_.containers.end())
      dimBehindSheet(*it->second);
    view.drawWithSubviews(painter_, paintView);
    if (auto it = controllers_.alerts.find(&view); it != controllers_.alerts.end()) {
      if (auto layout = layoutAlertPanel(*it->second, measurer_))
        paintAlertPanel(*layout, painter_);
    }
    for (const auto& subview : view.subviews()) {
      if (!view.drawsSubview(*subview)) paint(*subview);
    }
    if (auto it = controllers_.navigations.find(&view); it != controllers_.navigations.end()) {
      if (auto layout = layoutNavigationBar(*it->second, measurer_))
        paintNavigationBar(*layout, painter_);
    }

    if (translucent) {
      painter_.endOpacityGroup();
    } else {
      painter_.restore();
    }
  }

 private:
  // Page and form sheets dim what they cover, the more the further the
  // sheet has come in from below.
  void dimBehindSheet(const PresentationController& presentation) {
    const auto style = presentation.presentationStyle();
    if (style != ModalPresentationStyle::pageSheet && style != ModalPresentationStyle::formSheet)
      return;
    const auto& container = presentation.containerView();
    auto presented = presentation.presentedViewController();
    const auto& sheet = presented ? presented->viewIfLoaded() : nullptr;
    if (!sheet || sheet->superview() != container || sheet->isHidden()) return;
    const Rect area = container->bounds();
    if (area.height <= 0) return;
    const double travelled =
        (sheet->presentationFrame().y - presentation.frameOfPresentedViewInContainerView().y) /
        area.height;
    const double strength = std::clamp(1 - travelled, 0.0, 1.0);
    if (strength <= 0) return;
    Color dimming = kSheetDimmingColor;
    dimming.alpha *= strength;
    painter_.fill(Path::rect(area), dimming);
  }

  Painter& painter_;
  const TextMeasurer& measurer_;
  ScreenControllers controllers_;
};

// The hierarchy being painted, for views that paint subviews themselves.
HierarchyPainter* paintingHierarchy = nullptr;

// Clips the painter as the element's own painting is clipped: by the views
// above it that clip to their bounds and by the scroll views and clip shapes
// of its tree. Returns what of `area` they leave, in window points.
Rect clipAsPainted(const WindowElement& element, Rect area, Painter& painter) {
  for (auto view = element.view; view; view = view->superview()) {
    if (!view->clipsToBounds()) continue;
    const Rect bounds = view->convert(view->bounds(), nullptr);
    painter.clip(Path::rect(bounds));
    area = area.intersection(bounds);
  }
  if (!element.view || !element.node || !element.node->node) return area;
  // A tree lies in its hosting view's bounds.
  const Point origin = element.view->convert(Point{0, 0}, nullptr);
  for (const auto& clip : clipsAbove(*element.node->node)) {
    painter.translate(origin.x, origin.y);
    painter.clip(clip.path);
    painter.translate(-origin.x, -origin.y);
    area = area.intersection(
        {clip.frame.x + origin.x, clip.frame.y + origin.y, clip.frame.width, clip.frame.height});
  }
  return area;
}

// Around the element the keyboard focused, on top of everything: a ring in
// its tint a little outside it, so that it does not hide the control's own
// edge, and between the two a band of the window's background, so that the
// ring stands apart from a control (or a surface) of its own colour. Where
// the control touches the window's edge, the edge of the card it lies on
// (an alert's buttons) or of a scroll view or clip around it, the ring comes
// inside rather than being cut by the edge or spilling over it; and it is
// cut where the control is (a row scrolled partly out of its list is ringed
// on what shows of it, one scrolled out not at all).
void paintFocusRing(const WindowElement& focused, const Rect& window,
                    const std::optional<RoundedArea>& card, const Color& background,
                    Painter& painter) {
  // From the control's edge to the ring's middle line.
  constexpr double kGap = 3;
  constexpr double kWidth = 2;
  // The band fills what lies between the control and the ring.
  constexpr double kBand = kGap - kWidth / 2;
  Rect area = window;
  double radius = 8;
  if (card) {
    area = window.intersection(card->frame);
    // Every ring on a card is rounded at least as much as the card (less
    // half the ring's width), so that one brought into a corner follows it.
    radius = std::max(radius, card->cornerRadius - kWidth / 2);
  }
  const Rect& frame = focused.frame;
  area = clipAsPainted(focused, area, painter);
  if (!frame.intersects(area)) return;
  const double left = std::max(frame.x - kGap, area.x + kWidth / 2);
  const double top = std::max(frame.y - kGap, area.y + kWidth / 2);
  const double right = std::min(frame.maxX() + kGap, area.maxX() - kWidth / 2);
  const double bottom = std::min(frame.maxY() + kGap, area.maxY() - kWidth / 2);
  if (right <= left || bottom <= top) return;
  const Rect ring{left, top, right - left, bottom - top};
  constexpr double kInset = (kWidth + kBand) / 2;
  if (ring.width > 2 * kInset && ring.height > 2 * kInset) {
    StrokeStyle band;
    band.lineWidth = kBand;
    const Rect inner{ring.x + kInset, ring.y + kInset, ring.width - 2 * kInset,
                     ring.height - 2 * kInset};
    painter.stroke(Path::roundedRect(inner, radius - kInset), band, background);
  }
  StrokeStyle style;
  style.lineWidth = kWidth;
  painter.stroke(Path::roundedRect(ring, radius), style, focused.tint);
}

}  // namespace

void paintView(const controllers::View& view, Painter& painter) {
  if (paintingHierarchy != nullptr && &paintingHierarchy->painter() == &painter) {
    paintingHierarchy->paint(view);
    return;
  }
  HierarchyPainter hierarchy(painter, *controllers::Application::shared().textMeasurer());
  hierarchy.paint(view);
}

void paintWindow(controllers::Window& window, Painter& painter) {
  // A screen that appeared takes the focus before it is painted (a text
  // field's caret, a scroll into sight).
  settleKeyboardFocus(window);
  window.layoutIfNeeded();
  const auto& root = window.rootViewController();
  const auto style =
      root ? root->traitCollection().userInterfaceStyle : currentUserInterfaceStyle();
  // What no view covers shows the window's own background.
  painter.fill(Path::rect(window.bounds()), systemBackgroundColor(schemeOf(style)));

  const auto measurer = controllers::Application::shared().textMeasurer();
  HierarchyPainter hierarchy(painter, *measurer);
  if (root) hierarchy.collect(*root);
  struct Active {
    HierarchyPainter* outer;
    ~Active() { paintingHierarchy = outer; }
  } active{std::exchange(paintingHierarchy, &hierarchy)};
  hierarchy.paint(window);
  if (!keyboardFocusShows(window)) return;
  if (const auto focused = keyboardFocusedElement(window)) {
    painter.save();
    paintFocusRing(*focused, window.bounds(), hierarchy.cardOf(*focused),
                   systemBackgroundColor(schemeOf(style)), painter);
    painter.restore();
  }
}

Painter paintWindow(controllers::Window& window, double scale) {
  Painter painter(window.bounds().width, window.bounds().height, scale);
  paintWindow(window, painter);
  return painter;
}

}  // namespace platform::ui
