#pragma once
// An alert as the screen shows it: a panel of ours over a dimmed view, with
// the title, the message and one button per action. Alerts stand in the
// middle of the safe area, action sheets at its bottom. Two actions whose
// titles fit stand side by side (a cancel action on the left); more are
// stacked with the cancel action last. The painter, the hit testing of the
// buttons and the window's elements share this layout. Main thread only.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/ui/geometry.h"
#include "platform/ui/text/text_measurer.h"
#include "platform/ui/text/text_style.h"

namespace platform::ui::controllers {
class AlertController;
}

namespace platform::ui {

struct AlertPanelText {
  std::string text;
  TextStyle style;
  Rect frame;
  Color color;
};

struct AlertPanelButton {
  // The action's index in AlertController::actions().
  std::size_t action = 0;
  // What takes taps.
  Rect frame;
  AlertPanelText title;
};

struct AlertPanelLayout {
  // In the bounds of the alert controller's view.
  Rect bounds;
  Color dimming;
  Rect panel;
  double cornerRadius = 14;
  Color panelColor;
  std::optional<AlertPanelText> title;
  std::optional<AlertPanelText> message;
  std::vector<AlertPanelButton> buttons;
  // Hairlines between the text and the buttons and between buttons.
  std::vector<Rect> separators;
  Color separatorColor;
};

// None while the alert's view is not loaded.
std::optional<AlertPanelLayout> layoutAlertPanel(controllers::AlertController& alert,
                                                 const TextMeasurer& measurer);

// What a tap on the button does: triggers its action, which dismisses the
// alert. Holds the alert weakly.
std::function<void()> alertButtonAction(controllers::AlertController& alert,
                                        const AlertPanelButton& button);

}  // namespace platform::ui
