#include "Core/ui/components/linked_body_text.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "Core/ui/theme/theme_environment.h"
#include "design-tokens/dark.h"
#include "design-tokens/font_tokens.h"
#include "design-tokens/light.h"
#include "design-tokens/tokens_theme.h"
#include "platform/ui/attributed_text.h"
#include "platform/ui/modifier.h"
#include "platform/ui/state.h"
#include "platform/ui/text/font_registration.h"

namespace core {
namespace {

using platform::ui::Font;
using platform::ui::LayoutContext;
using platform::ui::Node;
using platform::ui::ProposedSize;
using platform::ui::Size;
using platform::ui::View;

// Sizes the text as a non-scrolling text view would: offered a width, it
// takes all of it and as many whole points of height as the wrapped text
// needs; offered none (or none to speak of), the text's own size applies.
class LinkedTextView final : public platform::ui::Modifier {
 public:
  using Modifier::Modifier;
  std::string typeName() const override { return "LinkedTextView"; }

  Size sizeThatFits(Node& node, ProposedSize proposal, LayoutContext& context) const override {
    Node* text = node.child(0);
    if (!text) return {};
    if (!proposal.width || !std::isfinite(*proposal.width) || *proposal.width <= 0)
      return text->sizeThatFits(proposal, context);
    const double width = *proposal.width;
    const Size fitted = text->sizeThatFits({width, std::numeric_limits<double>::max()}, context);
    return {width, std::ceil(fitted.height)};
  }
};

// The font of the body text style's scaling at `size`: the family when a
// font of that name exists, else the system font.
Font scaledFont(const std::optional<std::string>& family, double size) {
  if (family && platform::ui::fontNameExists(*family))
    return Font::custom(*family, size, platform::ui::FontTextStyle::body);
  Font font = Font::system(size);
  font.relativeTo = platform::ui::FontTextStyle::body;
  return font;
}

// Fixed per mode: a link keeps this colour whatever the integrator overrides.
platform::Color linkColor(const tokenry::TokensTheme& theme) {
  return theme.mode() == portica::ThemeMode::dark ? tokenry::Dark::contentColorLinkDefault()
                                                  : tokenry::Light::contentColorLinkDefault();
}

}  // namespace

View LinkedBodyText::body() const {
  const auto theme = platform::ui::useEnvironment<TokensThemeKey>();
  const auto family = platform::ui::useEnvironment<FontFamilyKey>();
  const platform::Color plain = theme.color(portica::ColorTokens::contentColorBase);
  const platform::Color link = linkColor(theme);

  std::vector<platform::ui::TextRun> runs;
  for (const auto& run : attributedString.runs()) {
    if (run.link) {
      runs.push_back({run.text, link, true, link, run.link->absoluteString()});
    } else {
      runs.push_back({run.text, plain});
    }
  }
  // Both sizes are one token value today: the text takes one font.
  const Font font = scaledFont(family, tokenry::FontTokens::fontBodyBaseFontSize());
  return platform::ui::modified<LinkedTextView>(
             platform::ui::AttributedText(std::move(runs))
                 .font(font)
                 .multilineTextAlignment(textAlignment(alignment)))
      .frame({.maxWidth = INFINITY, .alignment = frameAlignment(alignment)});
}

}  // namespace core
