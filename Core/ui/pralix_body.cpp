/*
 * Stacks text, a list and media vertically, in that order, with a row only for the parts that are
 * given. The constructor parses the text for link markup once, and body() uses that stored result
 * to choose between a linked and a plain text row. Theme and font come from the environment on
 * each call of body().
 */
#include "Core/ui/pralix_body.h"

#include <vector>

#include "Core/ui/layout_constants.h"
#include "Core/ui/linked_body_text.h"
#include "Core/ui/list.h"
#include "Core/ui/pralix_text.h"
#include "Core/ui/text_styles.h"
#include "Core/ui/theme_environment.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"

namespace core {

namespace ui = platform::ui;

// linkResult reads this->text because the parameter of the same name has been moved from by then.
// The text member must therefore stay declared before linkResult.
PralixBody::PralixBody(std::optional<std::string> text, std::optional<ListState> list,
                       std::optional<MediaContainer::MediaType> media,
                       std::optional<double> maxImageHeight, PralixTextAlignment alignment)
    : text(std::move(text)),
      list(std::move(list)),
      media(std::move(media)),
      maxImageHeight(maxImageHeight),
      alignment(alignment),
      linkResult(this->text ? LinkMarkupParser::parse(*this->text) : std::nullopt) {}

ui::View PralixBody::body() const {
  const auto tokensTheme = ui::useEnvironment<TokensThemeKey>();
  const auto fontFamily = ui::useEnvironment<FontFamilyKey>();

  std::vector<ui::View> rows;
  if (text && !text->empty()) {
    // A result means that markup matched, not that a link was made: a pair with a refused address
    // also comes here, and shows its label without the tags.
    if (linkResult) {
      rows.push_back(ui::View(LinkedBodyText(linkResult->attributedString, alignment))
                         .accessibilityElement(ui::AccessibilityChildBehavior::contain));
    } else {
      rows.push_back(ui::View(PralixText(*text, alignment))
                         .font(pralixBody(fontFamily))
                         .foregroundColor(tokensTheme.color(portica::ColorTokens::contentColorBase))
                         .accessibilityAddTraits(ui::AccessibilityTraits::isStaticText()));
    }
  }
  if (list) rows.push_back(List(*list));
  if (media) {
    // Media is hidden from screen readers, so nothing in it is announced.
    rows.push_back(ui::View(MediaContainer(*media, nullptr))
                       .padding(pralixHorizontal)
                       .frame({.maxHeight = maxImageHeight, .alignment = ui::Alignment::center()})
                       .accessibilityHidden(true));
  }
  return ui::VStack(
             {.alignment = ui::HorizontalAlignment::center, .spacing = pralixContentSpacingLarge},
             std::move(rows))
      .padding(ui::Edge::top, text ? 0 : pralixContentSpacingMedium)
      .accessibilityElement(ui::AccessibilityChildBehavior::contain);
}

}  // namespace core
