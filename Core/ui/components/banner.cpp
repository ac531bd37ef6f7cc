/*
 * Builds the notice panel from its state: the style picks a symbol and three colours, and the
 * texts go into a scrolling column beside the symbol. The column's height travels in a loop: a
 * reader behind the column reports it as a preference, the handler stores it in view state, and
 * the next evaluation frames the scroll view with it, capped by a share of the screen's height.
 * One joined string serves both as the accessibility label and as the optional announcement.
 */
#include "Core/ui/components/banner.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "Core/ui/theme/layout_constants.h"
#include "Core/ui/theme/text_styles.h"
#include "Core/ui/theme/theme_environment.h"
#include "design-tokens/banner_tokens.h"
#include "platform/device/screen.h"
#include "platform/ui/accessibility_settings.h"
#include "platform/ui/containers.h"
#include "platform/ui/controllers/application.h"
#include "platform/ui/image.h"
#include "platform/ui/shape.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/text.h"

namespace core {

namespace ui = platform::ui;
namespace controllers = platform::ui::controllers;

namespace {

// As a maximum width it lets a line stretch over all the width offered, so short texts still start
// at the leading edge.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// The share of the screen's height the text column may take before it scrolls.
constexpr double kScreenShare = 0.2;

// The natural height of the text column; the largest value wins.
struct BannerContentHeightKey {
  using Value = double;
  static Value defaultValue() { return 0; }
  // Keeps the larger height: 20 then 48 gives 48, 48 then 20 stays 48. A NaN `next` fails the
  // comparison and is dropped.
  static void reduce(Value& value, Value next) {
    if (value <= next) value = next;
  }
};

struct Tone {
  const char* symbol;
  platform::Color background;
  platform::Color glyph;
  platform::Color text;
};

// The switch has no default, so a compiler can warn about a style without a case. The error style
// leaves the switch and takes the return after it, the one tone with a different symbol.
Tone tone(Banner::Style style, const tokenry::BannerTokens& tokens) {
  switch (style) {
    case Banner::Style::info:
      return {"info.circle", tokens.bannerBackgroundColorPrimaryInfo(),
              tokens.bannerIconContentColorPrimaryInfo(), tokens.bannerContentColorPrimaryInfo()};
    case Banner::Style::neutral:
      return {"info.circle", tokens.bannerBackgroundColorPrimaryNeutral(),
              tokens.bannerIconContentColorPrimaryNeutral(),
              tokens.bannerContentColorPrimaryNeutral()};
    case Banner::Style::warning:
      return {"info.circle", tokens.bannerBackgroundColorPrimaryWarning(),
              tokens.bannerIconContentColorPrimaryWarning(),
              tokens.bannerContentColorPrimaryWarning()};
    case Banner::Style::error:
      break;
  }
  return {"exclamationmark.triangle", tokens.bannerBackgroundColorPrimaryNegative(),
          tokens.bannerIconContentColorPrimaryNegative(),
          tokens.bannerContentColorPrimaryNegative()};
}

// A fifth of the height of the screen the user works on: the first
// foreground-active scene's when it shows windows, else the main screen's.
double heightLimit() {
  // Yields a height in the screen's own units: bounds 800 high give a limit of 160.
  for (const auto& scene : controllers::Application::shared().connectedScenes()) {
    if (scene->activationState() != controllers::SceneActivationState::foregroundActive) continue;
    if (const auto* windowScene = dynamic_cast<const controllers::WindowScene*>(scene.get())) {
      if (windowScene->screen()) return kScreenShare * windowScene->screen()->bounds().height;
    }
    // Only the first foreground-active scene counts. If it is not a window scene or has no screen,
    // the search ends and the main screen decides.
    break;
  }
  return kScreenShare * platform::Screen::main()->bounds().height;
}

// What a screen reader speaks: "<icon label> <title>. <message>", leaving out
// the parts that are absent or empty.
std::string spokenText(const Banner::ViewState& state) {
  // Built from the back, each present part being put in front. Message "Try again", title
  // "Offline" and icon label "Warning" become "Offline. Try again", then "Warning Offline. Try
  // again".
  std::string text = state.message;
  if (state.title && !state.title->empty()) text = *state.title + ". " + text;
  if (state.iconAccessibilityLabel && !state.iconAccessibilityLabel->empty())
    text = *state.iconAccessibilityLabel + " " + text;
  return text;
}

ui::View leadingLine(const std::string& text, const ui::Font& font, const platform::Color& color) {
  return ui::Text(text)
      .font(font)
      .frame({.maxWidth = kInfinity, .alignment = ui::Alignment::leading()})
      .foregroundColor(color);
}

}  // namespace

ui::View Banner::body() const {
  const auto tokens = ui::useEnvironment<TokensThemeKey>().banner();
  const auto family = ui::useEnvironment<FontFamilyKey>();
  // Starts at 0, so the scroll view has no height until the first measurement arrives.
  auto contentHeight = ui::useState(0.0);
  const Tone colors = tone(state.style, tokens);

  std::vector<ui::View> lines;
  if (state.title)
    lines.push_back(leadingLine(*state.title, pralixBannerTitle(family), colors.text));
  lines.push_back(leadingLine(state.message, pralixBannerBody(family), colors.text));
  // The column measures its natural height behind itself; the scroll view
  // takes that height up to the limit on the next layout.
  ui::View column =
      ui::VStack(std::move(lines)).background(ui::GeometryReader([](const auto& proxy) {
        // The clear colour is there only to carry the preference. As a background it gets the
        // column's size without influencing it, and inside the scroll view that size is not cut by
        // the frame.
        return ui::View(platform::Color::clear)
            .preference<BannerContentHeightKey>(proxy.size.height);
      }));
  // With a limit of 160, a column of 48 gets a frame of 48, while one of 300 gets 160 and scrolls.
  // The stored height stays uncapped, so the limit is worked out afresh at each evaluation.
  ui::View texts = ui::ScrollView(std::move(column), ui::Axis::vertical, true)
                       .frame(std::nullopt, std::min(heightLimit(), contentHeight.get()))
                       .onPreferenceChange<BannerContentHeightKey>(
                           [contentHeight](double height) { contentHeight.set(height); });
  ui::View glyph = ui::View(ui::Image::system(colors.symbol))
                       .frame({.alignment = ui::Alignment::topLeading()})
                       .foregroundColor(colors.glyph)
                       .accessibilityHidden(true);

  // Local copies let the closure below own its values instead of pointing into this Banner.
  const std::string spoken = spokenText(state);
  const bool announce = shouldAnnounce;
  // The modifier order matters: padding comes before the background so the tint covers it, and the
  // clip comes last so the tint's corners are rounded too.
  return ui::ZStack({ui::HStack({.alignment = ui::VerticalAlignment::top,
                                 .spacing = pralixContentSpacingDefault},
                                {std::move(glyph), std::move(texts)})})
      .padding(pralixContentPaddingDefault)
      .background(colors.background)
      .clipShape(ui::RoundedRectangle(pralixCornerRadiusMedium, ui::RoundedCornerStyle::continuous))
      .accessibilityElement(ui::AccessibilityChildBehavior::combine)
      .accessibilityLabel(spoken)
      .accessibilityAddTraits(ui::AccessibilityTraits::isStaticText())
      .accessibilityIdentifier(state.accessibilityIdentifier)
      .onAppear([announce, spoken] {
        if (announce) ui::AccessibilitySettings::shared().postAnnouncement(spoken);
      });
}

}  // namespace core
