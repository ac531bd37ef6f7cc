/*
 * Works out where a navigation bar's background, hairline and buttons go and how they are
 * coloured. It starts from the view's bounds and top inset, collects colours from the bar and from
 * the top controller's appearance, then adds the buttons. A button's content is placed first,
 * centred on the bar's height, and its tap frame is grown from that content. Nothing is kept
 * between calls, so a change to the bar, the stack or the view shows only in a new layout. What a
 * tap does is decided separately, from the button's kind.
 */
#include "platform/ui/controllers/navigation_bar_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/navigation_item.h"
#include "platform/ui/controllers/screen_colors.h"

namespace platform::ui {
namespace {

using controllers::BarButtonItem;
using controllers::NavigationBarAppearance;
using controllers::NavigationController;

// Where bar buttons stand from the bar's edges; the back button's chevron
// sits closer to the edge.
constexpr double kBarMargin = 16;
constexpr double kBackMargin = 8;
constexpr double kBackTitleGap = 6;
constexpr double kMinimumTapLength = 44;
constexpr double kSymbolLength = 22;

// Grows the content around its centre to the minimum tap size, then trims it to the bar's top and
// bottom, though not to its sides. In a bar from y 44 to 88, content 60 high centred at 66 starts
// at 36; the top moves to 44, the bottom is then 104 and is cut to 88, which leaves a height of
// 44.
Rect tapFrame(Rect content, const Rect& bar) {
  const double width = std::max(content.width, kMinimumTapLength);
  const double height = std::max(content.height, kMinimumTapLength);
  Rect frame{content.midX() - width / 2, content.midY() - height / 2, width, height};
  frame.y = std::max(frame.y, bar.y);
  frame.height = std::min(frame.maxY(), bar.maxY()) - frame.y;
  return frame;
}

// An image's size in points: its pixels at its scale, or a symbol's square.
Size imageSize(const Image& image) {
  // A symbol is given a fixed square and its pixels are not consulted. A bitmap 66 pixels wide at
  // scale 3 comes out 22 points wide, and one without pixels has no size, though its button still
  // gets the minimum tap frame.
  if (image.kind() == Image::Kind::system) return {kSymbolLength, kSymbolLength};
  auto pixels = image.pixels();
  if (!pixels) return {};
  return {pixels->pixelWidth() / image.scale(), pixels->pixelHeight() / image.scale()};
}

// Places an image whose alignment rectangle (the image inset by `insets`)
// starts at `x` and is centred on the bar.
Rect placeImage(Size size, const EdgeInsets& insets, double x, const Rect& bar) {
  // Only the aligned part is centred, and the full image is then shifted back by its insets. With
  // a height of 30, insets of 4 at the top, 2 at the bottom and 3 leading, x 8 and a bar centre of
  // 66, the aligned part is 24 high and starts at 54, so the image itself goes to x 5, y 50.
  const double alignedHeight = size.height - insets.top - insets.bottom;
  const double alignedY = bar.midY() - alignedHeight / 2;
  return {x - insets.leading, alignedY - insets.top, size.width, size.height};
}

TextStyle barTitleStyle(bool bold) {
  TextStyle style;
  style.size = 17;
  style.weight = bold ? FontWeight::semibold : FontWeight::regular;
  style.lineLimit = 1;
  return style;
}

// The button's content laid out from `x` (its leading edge on the left
// side, its trailing edge on the right side).
NavigationBarButton itemButton(const std::shared_ptr<BarButtonItem>& item,
                               NavigationBarButton::Kind kind, double x, const Rect& bar,
                               const Color& tint, const std::optional<Color>& titleColor,
                               const TextMeasurer& measurer) {
  NavigationBarButton button;
  button.kind = kind;
  button.item = item;
  button.tint = tint;
  const bool right = kind == NavigationBarButton::Kind::right;
  Rect content;
  // An image name wins over a title: an item that has both shows the image alone.
  if (item->imageName()) {
    Image image = Image::named(*item->imageName());
    const Size size = imageSize(image);
    const double left = right ? x - size.width : x;
    button.imageFrame = placeImage(size, {}, left, bar);
    button.image = std::move(image);
    content = button.imageFrame;
  } else {
    const bool done = item->systemItem() == BarButtonItem::SystemItem::done;
    // An item with neither an image nor a title gets an empty string and so still yields a button,
    // with a tap frame at least as large as the minimum before trimming to the bar.
    button.title = done ? std::string("Done") : item->title().value_or("");
    button.titleStyle = barTitleStyle(done);
    // The appearance's title colour does not reach the platform's own buttons.
    button.titleColor = done ? tint : titleColor.value_or(tint);
    const TextMetrics metrics = measurer.measure(*button.title, button.titleStyle, std::nullopt);
    const double left = right ? x - metrics.width : x;
    button.titleFrame = {left, bar.midY() - metrics.height / 2, metrics.width, metrics.height};
    content = button.titleFrame;
  }
  button.frame = tapFrame(content, bar);
  return button;
}

NavigationBarButton backButton(const std::optional<NavigationBarAppearance>& appearance,
                               const Rect& bar, const Color& tint,
                               const std::optional<Color>& titleColor,
                               const TextMeasurer& measurer) {
  NavigationBarButton button;
  button.kind = NavigationBarButton::Kind::back;
  button.tint = tint;
  const double x = bar.x + kBackMargin;
  if (appearance && appearance->backIndicatorImage) {
    const auto& indicator = *appearance->backIndicatorImage;
    button.image = indicator.image;
    // The indicator's own tint colours the image only; the title below falls back to the bar's
    // tint, not to this one.
    if (indicator.tintColor) button.tint = Color::fromUIColor(*indicator.tintColor);
    button.imageFrame =
        placeImage(imageSize(indicator.image), indicator.alignmentRectInsets, x, bar);
  } else {
    button.image = Image::system("chevron.left");
    button.imageFrame = placeImage({kSymbolLength, kSymbolLength}, {}, x, bar);
  }
  button.title = "Back";
  button.titleStyle = barTitleStyle(false);
  button.titleColor = titleColor.value_or(tint);
  const TextMetrics metrics = measurer.measure(*button.title, button.titleStyle, std::nullopt);
  // For a bar at x 0, the chevron covers 8 to 30 and the title starts at 36.
  button.titleFrame = {button.imageFrame.maxX() + kBackTitleGap, bar.midY() - metrics.height / 2,
                       metrics.width, metrics.height};
  // The tap area spans the image, the gap and the title. With the chevron at 8 and a title 40
  // wide, the title ends at 76 and the content is 68 wide.
  Rect content = button.imageFrame;
  content.width = button.titleFrame.maxX() - content.x;
  button.frame = tapFrame(content, bar);
  return button;
}

}  // namespace

std::optional<NavigationBarLayout> layoutNavigationBar(NavigationController& navigation,
                                                       const TextMeasurer& measurer) {
  // Asks only for a view that is already there, so computing a layout does not load one.
  const auto& view = navigation.viewIfLoaded();
  auto& barView = navigation.navigationBar();
  if (!view || barView.isHidden() || barView.alpha() <= 0) return std::nullopt;
  const ColorScheme scheme = schemeOf(navigation.traitCollection().userInterfaceStyle);
  const Rect bounds = view->bounds();
  const double top = bounds.y + view->safeAreaInsets().top;

  NavigationBarLayout layout;
  layout.alpha = barView.alpha();
  layout.bar = {bounds.x, top, bounds.width, kNavigationBarHeight};
  // The view's origin cancels out here: the height is the top inset plus the bar's height,
  // wherever the bounds start.
  layout.background = {bounds.x, bounds.y, bounds.width, top + kNavigationBarHeight - bounds.y};

  auto topController = navigation.topViewController();
  std::optional<NavigationBarAppearance> appearance;
  if (topController) {
    // Nothing scrolls the content away from the bar's edge here, so the
    // edge's appearance comes first.
    const auto& item = topController->navigationItem();
    appearance = item.scrollEdgeAppearance ? item.scrollEdgeAppearance : item.standardAppearance;
  }
  if (barView.backgroundColor())
    layout.backgroundLayers.push_back(Color::fromUIColor(*barView.backgroundColor()));
  // Without an appearance the bar gets the standard material. A background that is neither
  // standard nor opaque adds no material and no hairline, which leaves just the bar's colour and
  // the appearance's, where they are set.
  const auto material =
      appearance ? appearance->background : NavigationBarAppearance::Background::standard;
  if (material == NavigationBarAppearance::Background::standard) {
    layout.backgroundLayers.push_back(barMaterialColor(scheme));
    layout.shadow = separatorColor(scheme);
  } else if (material == NavigationBarAppearance::Background::opaque) {
    layout.backgroundLayers.push_back(systemBackgroundColor(scheme));
    layout.shadow = separatorColor(scheme);
  }
  if (appearance && appearance->backgroundColor)
    layout.backgroundLayers.push_back(Color::fromUIColor(*appearance->backgroundColor));

  const Color tint =
      barView.tintColor() ? Color::fromUIColor(*barView.tintColor()) : accentColor(scheme);
  std::optional<Color> titleColor;
  if (appearance && appearance->buttonTitleColor)
    titleColor = Color::fromUIColor(*appearance->buttonTitleColor);
  // An empty stack still has a painted bar, but no item to take buttons from.
  if (!topController) return layout;

  auto& item = topController->navigationItem();
  if (const auto& left = item.leftBarButtonItem()) {
    layout.buttons.push_back(itemButton(left, NavigationBarButton::Kind::left,
                                        layout.bar.x + kBarMargin, layout.bar, tint, titleColor,
                                        measurer));
  } else if (navigation.viewControllers().size() > 1) {
    layout.buttons.push_back(backButton(appearance, layout.bar, tint, titleColor, measurer));
  }
  if (const auto& right = item.rightBarButtonItem()) {
    layout.buttons.push_back(itemButton(right, NavigationBarButton::Kind::right,
                                        layout.bar.maxX() - kBarMargin, layout.bar, tint,
                                        titleColor, measurer));
  }
  return layout;
}

std::function<void()> barButtonAction(NavigationController& navigation,
                                      const NavigationBarButton& button) {
  if (button.kind != NavigationBarButton::Kind::back) {
    // The closure holds its own reference to the item, so it stays usable after the layout that
    // held the button is gone.
    return [item = button.item] {
      if (item) item->tap();
    };
  }
  std::weak_ptr<controllers::ViewController> weak = navigation.shared_from_this();
  return [weak] {
    // The cast is sound because the weak pointer was made from a NavigationController. If the
    // stack is back at its root by the time of the tap, popViewController does nothing.
    if (auto controller = weak.lock())
      static_cast<NavigationController&>(*controller).popViewController(true);
  };
}

}  // namespace platform::ui
