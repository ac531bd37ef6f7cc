/*
 * Lays out one screen from the parts the constructor stored. The bottom group is built first, then
 * placed under the content and a spacer.
 */
#include "Core/ui/screens/base.h"

#include "Core/ui/components/footer.h"
#include "Core/ui/components/pralix_button_dock.h"
#include "Core/ui/theme/layout_constants.h"
#include "Core/ui/theme/theme_environment.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "public-api/theme_tokens.h"

namespace core {

namespace ui = platform::ui;

ui::View Base::body() const {
  const auto theme = ui::useEnvironment<TokensThemeKey>();
  const auto dynamicTypeSize = ui::useEnvironment<ui::DynamicTypeSizeKey>();
  // Only the dock gets the side inset here. Content and footer do not, so a screen brings its own,
  // as Content and Input do.
  std::vector<ui::View> bottom{ui::View(PralixButtonDock(buttons)).padding(pralixHorizontal)};
  if (!shouldHideFooter) bottom.push_back(Footer(Footer::Pralix{}));
  // A new text size changes the id, which discards state held below it. Content and Loading keep
  // their state in their own body, above this id, so it survives.
  return ui::VStack({.alignment = ui::HorizontalAlignment::center},
                    {
                        content.padding(ui::Edge::bottom, pralixContentSpacingDefault),
                        ui::Spacer(),
                        ui::VStack({.alignment = ui::HorizontalAlignment::center,
                                    .spacing = pralixContentSpacingLarge},
                                   std::move(bottom)),
                    })
      .frame({.maxWidth = pralixContentWidthMax, .alignment = ui::Alignment::center()})
      .id(dynamicTypeSize)
      .background(overriddenBackgroundColor.value_or(
                      theme.color(portica::ColorTokens::backgroundColorSurfacePrimaryDefault)),
                  ui::EdgeSet::all());
}

}  // namespace core
