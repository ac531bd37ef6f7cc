/*
 * Paints an alert from back to front, dimming first and button titles last, as each step
 * composites over the ones before.
 */
#include "platform/ui/screen/alert_panel.h"

#include "platform/ui/render/painter.h"

namespace platform::ui {

void paintAlertPanel(const AlertPanelLayout& layout, Painter& painter) {
  painter.fill(Path::rect(layout.bounds), layout.dimming);
  painter.fill(Path::roundedRect(layout.panel, layout.cornerRadius), layout.panelColor);
  for (const auto* text : {&layout.title, &layout.message}) {
    // Title and message may each be absent; `*text` tests the layout's member, not the loop's
    // pointer.
    if (*text) painter.drawText((*text)->text, (*text)->style, (*text)->frame, (*text)->color);
  }
  for (const auto& separator : layout.separators)
    painter.fill(Path::rect(separator), layout.separatorColor);
  for (const auto& button : layout.buttons)
    painter.drawText(button.title.text, button.title.style, button.title.frame, button.title.color);
}

}  // namespace platform::ui
