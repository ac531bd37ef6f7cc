#include "Core/ui/loading.h"

#include "Core/foundation/string_whitespace.h"
#include "design-tokens/tokens_theme.h"
#include "platform/ui/accessibility_settings.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/shape.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/text.h"

namespace core {

namespace ui = platform::ui;
using portica::ColorTokens;

namespace {

// ---------------------------------------------------------------------------
// PENDING SWAP: stand-ins until the shared UI foundation, the screen scaffold
// and the spinner land on this branch. Replace each with the real one:
//   loadingTheme()      -> useEnvironment of the `tokensTheme` key
//   loadingFontFamily() -> useEnvironment of the `fontFamily` key
//   bodyFont / boldBodyFont -> pralixBody(family) / pralixBodyBold(family)
//   pendingSpinner()    -> LoadingSpinner()
//   pendingScaffold()   -> Base({}, /*shouldHideFooter=*/true, std::nullopt, content)
// The screen's structure below them is final.
tokenry::TokensTheme loadingTheme() {
  return tokenry::TokensTheme();
}
std::optional<std::string> loadingFontFamily() {
  return std::nullopt;
}
ui::Font bodyFont(const std::optional<std::string>& /*family*/) {
  return ui::Font::system(16);
}
ui::Font boldBodyFont(const std::optional<std::string>& /*family*/) {
  return ui::Font::system(16, platform::FontWeight::bold);
}
ui::View pendingSpinner() {
  ui::StrokeStyle stroke;
  stroke.lineWidth = 4;
  stroke.lineCap = ui::LineCap::round;
  return ui::Circle()
      .trim(0, 0.25)
      .stroke(platform::Color::black, stroke)
      .frame(48, 48)
      .accessibilityHidden(true);
}
ui::View pendingScaffold(const tokenry::TokensTheme& theme, ui::View content) {
  return content.frame(ui::FrameLimits{.maxWidth = 520})
      .background(theme.color(ColorTokens::backgroundColorSurfacePrimaryDefault));
}
// ---------------------------------------------------------------------------

// Half of the 44-point target on every side.
ui::View enlargedAccessibilityFrame(const ui::View& view, double size) {
  return view.accessibilityFrameInset(-size / 2);
}

// Without white space at the ends and without one trailing ellipsis.
std::string trimmedForSpeech(const std::string& text) {
  std::string trimmed = trimmingWhitespace(text);
  for (const std::string_view ellipsis : {" \u2026", "\u2026", "..."}) {
    if (trimmed.ends_with(ellipsis)) {
      trimmed.resize(trimmed.size() - ellipsis.size());
      break;
    }
  }
  return trimmed;
}

std::string spokenLabel(const std::string& title, const std::optional<std::string>& body) {
  std::string label = trimmedForSpeech(title);
  if (!body || body->empty()) return label;
  if (label.empty() || (label.back() != '.' && label.back() != '!' && label.back() != '?'))
    label += '.';
  return label + " " + trimmedForSpeech(*body);
}

ui::View textBlock(const Loading::Labeled& labeled, const tokenry::TokensTheme& theme,
                   const std::optional<std::string>& family) {
  std::vector<ui::View> texts{ui::Text(labeled.title)
                                  .font(boldBodyFont(family))
                                  .foregroundColor(theme.color(ColorTokens::contentColorBase))};
  if (labeled.body) {
    texts.push_back(ui::Text(*labeled.body)
                        .font(bodyFont(family))
                        .foregroundColor(theme.color(ColorTokens::contentColorSubtle)));
  }
  const ui::View block = ui::VStack({.spacing = 12}, std::move(texts))
                             .padding(ui::Edge::top, 24)
                             .accessibilityElement(ui::AccessibilityChildBehavior::ignore)
                             .accessibilityLabel(spokenLabel(labeled.title, labeled.body));
  // PENDING SWAP: `.focusOnAppear(when: isScreenReaderRunning)` of the screen
  // helpers takes the screen reader's focus here when it lands.
  return enlargedAccessibilityFrame(block, 44);
}

}  // namespace

ui::View Loading::body() const {
  // The first state stays for as long as the view keeps its identity.
  const auto state = ui::useState<ViewState>(viewState);
  const auto theme = loadingTheme();
  const auto family = loadingFontFamily();

  std::vector<ui::View> content{ui::Spacer()};
  // The spinner hides itself; here it is one element with the given label.
  content.push_back(pendingSpinner()
                        .accessibilityElement(ui::AccessibilityChildBehavior::ignore)
                        .accessibilityHidden(false)
                        .accessibilityLabel(spinnerAccessibilityLabel));
  const ViewState current = state.get();
  if (const auto* labeled = std::get_if<Labeled>(&current))
    content.push_back(textBlock(*labeled, theme, family));
  content.push_back(ui::Spacer());
  return pendingScaffold(theme, ui::VStack(std::move(content)));
}

}  // namespace core
