/*
 * Draws the spinner and an optional text block, and prepares separate wording for a screen reader.
 * Loading::body picks the kept state and builds the column. For a labelled state textBlock draws
 * the texts as written, while spokenLabel joins trimmed copies of them into one spoken sentence
 * pair.
 */
#include "Core/ui/screens/loading.h"

#include "Core/foundation/string_whitespace.h"
#include "Core/ui/components/focus_on_appear.h"
#include "Core/ui/components/loading_spinner.h"
#include "Core/ui/screens/base.h"
#include "Core/ui/theme/layout_constants.h"
#include "Core/ui/theme/text_styles.h"
#include "Core/ui/theme/theme_environment.h"
#include "design-tokens/tokens_theme.h"
#include "platform/ui/accessibility_settings.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/text.h"

namespace core {

namespace ui = platform::ui;
using portica::ColorTokens;

namespace {

// Half of the 44-point target on every side.
ui::View enlargedAccessibilityFrame(const ui::View& view, double size) {
  // A negative inset moves the edges outwards: a size of 44 gives -22, so the frame grows by 22
  // points on each side, 44 in width and 44 in height.
  return view.accessibilityFrameInset(-size / 2);
}

// Without white space at the ends and without one trailing ellipsis.
std::string trimmedForSpeech(const std::string& text) {
  // White space goes first, or an ellipsis followed by a space would not be found at the end.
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
                                  .font(pralixBodyBold(family))
                                  .foregroundColor(theme.color(ColorTokens::contentColorBase))};
  if (labeled.body) {
    texts.push_back(ui::Text(*labeled.body)
                        .font(pralixBody(family))
                        .foregroundColor(theme.color(ColorTokens::contentColorSubtle)));
  }
  // The children are ignored so that both texts form a single element with one label. The larger
  // frame and the focus are then applied to that element, not to the separate texts.
  const ui::View block = ui::VStack({.spacing = pralixContentPaddingDefault}, std::move(texts))
                             .padding(ui::Edge::top, pralixContentSpacingLarge)
                             .accessibilityElement(ui::AccessibilityChildBehavior::ignore)
                             .accessibilityLabel(spokenLabel(labeled.title, labeled.body));
  return focusOnAppear(enlargedAccessibilityFrame(block, 44),
                       [] { return ui::isScreenReaderRunning(); });
}

}  // namespace

ui::View Loading::body() const {
  // The first state stays for as long as the view keeps its identity.
  const auto state = ui::useState<ViewState>(viewState);
  const auto theme = ui::useEnvironment<TokensThemeKey>();
  const auto family = ui::useEnvironment<FontFamilyKey>();

  // The function given to Base moves this vector out, which relies on Base calling it exactly
  // once.
  std::vector<ui::View> content{ui::Spacer()};
  // The spinner hides itself; here it is one element with the given label.
  content.push_back(ui::View(LoadingSpinner())
                        .accessibilityElement(ui::AccessibilityChildBehavior::ignore)
                        .accessibilityHidden(false)
                        .accessibilityLabel(spinnerAccessibilityLabel));
  // A named copy, because the pointer taken from it below must stay valid while the text block is
  // built.
  const ViewState current = state.get();
  if (const auto* labeled = std::get_if<Labeled>(&current))
    content.push_back(textBlock(*labeled, theme, family));
  content.push_back(ui::Spacer());
  // No buttons and no footer: the loading screen never shows branding.
  return Base({}, true, std::nullopt, [&content] { return ui::VStack(std::move(content)); });
}

}  // namespace core
