/*
 * Works out where each part of an alert stands, from its texts, its actions and the safe area of
 * its view. The texts are measured first, against a panel top of zero, because the panel's height,
 * and with it the position, depends on them and on the number of button rows. Only then are the
 * texts moved onto the panel and the buttons and separators placed in view coordinates. Each
 * button carries its action's index in the alert's own list, not its place on the panel, so
 * alertButtonAction() triggers the right action in either button order.
 */
#include "platform/ui/controllers/alert_panel_layout.h"

#include <algorithm>

#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/screen_colors.h"
#include "platform/ui/controllers/view.h"

namespace platform::ui {
namespace {

using controllers::AlertAction;
using controllers::AlertController;

constexpr double kAlertWidth = 270;
constexpr double kSheetMaximumWidth = 400;
constexpr double kSheetMargin = 8;
constexpr double kTextPadding = 16;
constexpr double kTextTop = 19;
constexpr double kTextGap = 3;
constexpr double kAlertButtonHeight = 44;
constexpr double kSheetButtonHeight = 57;
constexpr double kHairline = 0.5;

TextStyle panelStyle(double size, FontWeight weight, std::optional<int> lineLimit = std::nullopt) {
  TextStyle style;
  style.size = size;
  style.weight = weight;
  style.alignment = TextAlignment::center;
  style.lineLimit = lineLimit;
  return style;
}

Color destructiveColor(ColorScheme scheme) {
  return scheme == ColorScheme::dark ? Color{1, 0.27, 0.23, 1} : Color{1, 0.23, 0.19, 1};
}

// Actions in the order their buttons stand.
std::vector<std::size_t> buttonOrder(const AlertController& alert, bool sideBySide) {
  // Two lists keep the order of adding within each group. A cancel action added first and another
  // after it give {0, 1} side by side and {1, 0} stacked.
  std::vector<std::size_t> order;
  std::vector<std::size_t> cancels;
  for (std::size_t i = 0; i < alert.actions().size(); ++i) {
    auto& bucket = alert.actions()[i]->style() == AlertAction::Style::cancel ? cancels : order;
    bucket.push_back(i);
  }
  if (sideBySide) {
    order.insert(order.begin(), cancels.begin(), cancels.end());
  } else {
    order.insert(order.end(), cancels.begin(), cancels.end());
  }
  return order;
}

AlertPanelButton makeButton(const AlertAction& action, std::size_t index, Rect frame,
                            ColorScheme scheme, const TextMeasurer& measurer) {
  AlertPanelButton button;
  button.action = index;
  button.frame = frame;
  const bool cancel = action.style() == AlertAction::Style::cancel;
  button.title.text = action.title();
  button.title.style = panelStyle(17, cancel ? FontWeight::semibold : FontWeight::regular, 1);
  button.title.color = action.style() == AlertAction::Style::destructive ? destructiveColor(scheme)
                                                                         : accentColor(scheme);
  // A button narrower than both paddings gets a title width of zero, not a negative one.
  const double width = std::max(frame.width - 2 * kTextPadding, 0.0);
  const TextMetrics metrics = measurer.measure(button.title.text, button.title.style, width);
  // Centred by the measured height: in a button from y 100 to 144, a title 20 high starts at 122 -
  // 10 = 112.
  button.title.frame = {frame.x + kTextPadding, frame.midY() - metrics.height / 2, width,
                        metrics.height};
  return button;
}

}  // namespace

std::optional<AlertPanelLayout> layoutAlertPanel(AlertController& alert,
                                                 const TextMeasurer& measurer) {
  const auto& view = alert.viewIfLoaded();
  if (!view) return std::nullopt;
  const ColorScheme scheme = schemeOf(alert.traitCollection().userInterfaceStyle);
  const bool sheet = alert.preferredStyle() == AlertController::Style::actionSheet;
  const Rect bounds = view->bounds();
  const EdgeInsets safe = view->safeAreaInsets();
  // Insets larger than the view leave an empty area instead of a negative size.
  const Rect area{bounds.x + safe.leading, bounds.y + safe.top,
                  std::max(bounds.width - safe.horizontal(), 0.0),
                  std::max(bounds.height - safe.vertical(), 0.0)};

  AlertPanelLayout layout;
  layout.bounds = bounds;
  layout.dimming = scheme == ColorScheme::dark ? Color{0, 0, 0, 0.48} : Color{0, 0, 0, 0.2};
  layout.panelColor =
      scheme == ColorScheme::dark ? Color{0.17, 0.17, 0.18, 1} : Color{0.97, 0.97, 0.97, 1};
  layout.separatorColor = separatorColor(scheme);
  // A sheet in an area 390 wide gets 390 - 16 = 374, and in one 1000 wide it stops at 400. An
  // alert shrinks below 270 only when the area is narrower.
  const double width = sheet ? std::clamp(area.width - 2 * kSheetMargin, 0.0, kSheetMaximumWidth)
                             : std::min(kAlertWidth, area.width);
  const double textWidth = std::max(width - 2 * kTextPadding, 0.0);
  const Color textColor = sheet ? Color{0.56, 0.56, 0.58, 1} : primaryColor(scheme);

  // The text, from the panel's top.
  double y = 0;
  // A missing or empty text leaves y alone, so y == 0 means that nothing is placed yet. A message
  // without a title therefore starts at the top padding, not at the gap. The frames are still
  // relative to the panel here.
  auto addText = [&](const std::optional<std::string>& text, TextStyle style) {
    if (!text || text->empty()) return std::optional<AlertPanelText>();
    y += y == 0 ? kTextTop : kTextGap;
    const TextMetrics metrics = measurer.measure(*text, style, textWidth);
    AlertPanelText laid{*text, style, {kTextPadding, y, textWidth, metrics.height}, textColor};
    y += metrics.height;
    return std::optional<AlertPanelText>(std::move(laid));
  };
  layout.title = addText(alert.title(), panelStyle(sheet ? 13 : 17, FontWeight::semibold));
  layout.message = addText(alert.message(), panelStyle(13, FontWeight::regular));
  // The bottom padding belongs to the text, so a panel without text has none. A title 20 high and
  // a message 16 high give 19 + 20 + 3 + 16 + 19 = 77.
  if (y > 0) y += kTextTop;
  const double textHeight = y;

  const auto& actions = alert.actions();
  bool sideBySide = !sheet && actions.size() == 2;
  for (const auto& action : actions) {
    const double titleWidth =
        measurer.measure(action->title(), panelStyle(17, FontWeight::semibold, 1), std::nullopt)
            .width;
    // Half the panel less its paddings is the room for a title: 270 / 2 - 32 = 103 in a full-width
    // alert. One title wider than that stacks both buttons.
    if (titleWidth > width / 2 - 2 * kTextPadding) sideBySide = false;
  }
  const double buttonHeight = sheet ? kSheetButtonHeight : kAlertButtonHeight;
  const auto order = buttonOrder(alert, sideBySide);
  // Buttons side by side share one row; three stacked ones in an alert take 3 * 44 = 132.
  const double buttonsHeight =
      order.empty() ? 0 : (sideBySide ? buttonHeight : buttonHeight * double(order.size()));
  const double height = textHeight + buttonsHeight;
  const double panelX = area.midX() - width / 2;
  // A sheet's bottom edge stays 8 above the end of the safe area.
  const double panelY = sheet ? area.maxY() - kSheetMargin - height : area.midY() - height / 2;
  layout.panel = {panelX, panelY, width, height};

  auto shift = [&](std::optional<AlertPanelText>& text) {
    if (!text) return;
    text->frame.x += panelX;
    text->frame.y += panelY;
  };
  shift(layout.title);
  shift(layout.message);

  const double buttonsTop = panelY + textHeight;
  // The line is centred on the boundary, a quarter point to either side. Without text above or
  // buttons below there is nothing to separate.
  if (textHeight > 0 && !order.empty())
    layout.separators.push_back({panelX, buttonsTop - kHairline / 2, width, kHairline});
  for (std::size_t i = 0; i < order.size(); ++i) {
    Rect frame = sideBySide
                     ? Rect{panelX + width / 2 * double(i), buttonsTop, width / 2, buttonHeight}
                     : Rect{panelX, buttonsTop + buttonHeight * double(i), width, buttonHeight};
    layout.buttons.push_back(makeButton(*actions[order[i]], order[i], frame, scheme, measurer));
    // The first button has no neighbour before it, so n buttons get n - 1 lines between them.
    if (i == 0) continue;
    if (sideBySide) {
      layout.separators.push_back({frame.x - kHairline / 2, frame.y, kHairline, frame.height});
    } else {
      layout.separators.push_back({panelX, frame.y - kHairline / 2, width, kHairline});
    }
  }
  return layout;
}

std::function<void()> alertButtonAction(AlertController& alert, const AlertPanelButton& button) {
  // The alert must be owned by a shared_ptr for shared_from_this() to work. The returned function
  // copies the index, so it does not depend on the button's lifetime, and it does nothing once the
  // alert is gone.
  std::weak_ptr<controllers::ViewController> weak = alert.shared_from_this();
  return [weak, index = button.action] {
    if (auto controller = weak.lock())
      static_cast<AlertController&>(*controller).triggerAction(index);
  };
}

}  // namespace platform::ui
