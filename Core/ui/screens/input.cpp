/*
 * Builds a column of title, subtitle, the caller's control and a spacer, and hands it to Base with
 * the buttons. Unlike Content it keeps no state of its own: each evaluation reads the current
 * members, so a caller that renders it again with a new title or button state sees the change.
 */
#include "Core/ui/screens/input.h"

#include <limits>
#include <vector>

#include "Core/ui/components/focus_on_appear.h"
#include "Core/ui/components/pralix_body.h"
#include "Core/ui/components/pralix_header.h"
#include "Core/ui/screens/base.h"
#include "Core/ui/theme/layout_constants.h"
#include "platform/ui/accessibility_settings.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/stacks.h"

namespace core {

namespace ui = platform::ui;

ui::View Input::body() const {
  std::vector<PralixButtonState> buttons;
  if (state.secondaryButton) buttons.push_back(*state.secondaryButton);
  buttons.push_back(state.primaryButton);
  // Base runs this function during its construction, so the captured pointer is used only while
  // this object is alive.
  return Base(std::move(buttons), true, std::nullopt, [this] {
    std::vector<ui::View> column{
        focusOnAppear(PralixHeader(state.title, std::nullopt, PralixTextAlignment::leading),
                      ui::isScreenReaderRunning)};
    // An absent subtitle keeps its place: the input control after it keeps
    // its identity (a field its focus) when the subtitle comes or goes.
    column.push_back(state.subtitle
                         ? ui::View(PralixBody(*state.subtitle, std::nullopt, std::nullopt,
                                               std::nullopt, PralixTextAlignment::leading))
                         : ui::EmptyView());
    // The unbounded width lets the control's frame fill the row, and the control is centred in it
    // although the column itself aligns to the leading edge.
    column.push_back(inputContent
                         .frame({.maxWidth = std::numeric_limits<double>::infinity(),
                                 .alignment = ui::Alignment::center()})
                         .padding(ui::EdgeSet::vertical(), pralixContentSpacingMedium));
    column.push_back(ui::Spacer());
    return ui::VStack({.alignment = ui::HorizontalAlignment::leading,
                       .spacing = pralixContentSpacingDefault},
                      std::move(column))
        .padding(pralixHorizontal);
  });
}

}  // namespace core
