#pragma once
// Paints an alert's panel over its dimmed view as laid out
// (alert_panel_layout.h). Main thread only.

#include "platform/ui/controllers/alert_panel_layout.h"

namespace platform::ui {

class Painter;

// In the bounds of the alert controller's view.
void paintAlertPanel(const AlertPanelLayout& layout, Painter& painter);

}  // namespace platform::ui
