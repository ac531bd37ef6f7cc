/*
 * Builds the media card: body() visits the media variant, makes the matching view, and wraps it in
 * a surface with rounded corners. Playback state lives in the card; the media view and the
 * play/pause control get bindings to the same flag, which is how they stay in step. For animations
 * the control may come out late: a task sleeps for the requested delay and then sets a flag that
 * makes body() add the control. Two free functions supply the delay and the surface colour.
 */
#include "Core/ui/components/media_container.h"

#include <chrono>
#include <cstdint>
#include <optional>

#include "Core/ui/components/animation_media_container.h"
#include "Core/ui/components/play_pause_button.h"
#include "Core/ui/components/video_media_container.h"
#include "Core/ui/theme/layout_constants.h"
#include "Core/ui/theme/theme_environment.h"
#include "design-tokens/dark.h"
#include "design-tokens/light.h"
#include "platform/dispatch/cancellation_error.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/animation.h"
#include "platform/ui/shape.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"

namespace core {

namespace ui = platform::ui;

namespace {

constexpr double kHeaderImageWidth = 297;
constexpr double kHeaderImageHeight = 160;
// Higher priorities are read first, so a screen reader meets the media's description before the
// play/pause control.
constexpr double kDescriptionSortPriority = 1;
constexpr double kControlSortPriority = 0;

ui::Shape cardShape() {
  return ui::RoundedRectangle(pralixCornerRadiusLarge, ui::RoundedCornerStyle::continuous);
}

// The labels of the control: the translated ones, or the control's own.
struct ControlLabels {
  std::optional<std::string> play;
  std::optional<std::string> pause;
};

ControlLabels controlLabels(
    const std::shared_ptr<const lingoset::CommonTranslations::VideoPlayer>& translations) {
  // Without translations both labels are left unset, and the button falls back to its own.
  if (!translations) return {};
  return {translations->button_play_accessibility(), translations->button_pause_accessibility()};
}

// Takes the state rather than a plain bool, because the button needs a binding to the flag the
// media view is also bound to.
ui::View control(const ui::State<bool>& isPaused, const ControlLabels& labels) {
  return ui::View(PlayPauseButton(isPaused.binding(), labels.play, labels.pause))
      .accessibilitySortPriority(kControlSortPriority);
}

// The video under the control. No player given: the video view makes its
// own, empty, once per identity.
ui::View videoPlayer(const MediaContainer::VideoConfiguration& configuration,
                     const platform::Color& background, const ui::Binding<bool>& isPaused) {
  return VideoMediaContainer{configuration, background, isPaused, nullptr, nullptr};
}

}  // namespace

ui::Clock::Duration playPauseButtonDelay(std::uint64_t seconds) {
  using Duration = ui::Clock::Duration;
  // Seconds are turned into clock ticks by hand, which relies on the clock counting nanoseconds: 3
  // seconds become 3,000,000,000.
  constexpr auto kNanosecondsPerSecond = std::uint64_t{1'000'000'000};
  // The limit is divided by the factor instead of multiplying first, so the comparison itself
  // cannot overflow. With a signed 64-bit count, 9,223,372,036 seconds still fit and one more
  // gives the largest duration.
  constexpr auto kLargest = static_cast<std::uint64_t>(Duration::max().count());
  // Saturates: a product past the clock's range would wrap to a short wait.
  if (seconds > kLargest / kNanosecondsPerSecond) return Duration::max();
  return Duration(static_cast<Duration::rep>(seconds * kNanosecondsPerSecond));
}

const platform::Color& mediaContainerSurfaceColor(portica::ThemeMode mode) {
  // The static colours: an integrator's overrides do not reach the card.
  return mode == portica::ThemeMode::dark ? tokenry::Dark::backgroundColorSurfaceSecondary()
                                          : tokenry::Light::backgroundColorSurfaceSecondary();
}

ui::View MediaContainer::body() const {
  const auto theme = ui::useEnvironment<TokensThemeKey>();
  // All three states are created before the visit, whatever the media is, so the sequence of
  // useState calls stays the same if the media kind changes between evaluations.
  auto showAnimationControls = ui::useState(false);
  auto isAnimationPaused = ui::useState(false);
  auto isVideoPaused = ui::useState(false);
  const platform::Color& surface = mediaContainerSurfaceColor(theme.mode());
  const ControlLabels labels = controlLabels(videoPlayerTranslations);

  // The branches return different view types, so the lambda names ui::View as its result;
  // std::visit needs one common type for all alternatives.
  ui::View inside = std::visit(
      [&](const auto& media) -> ui::View {
        using Media = std::decay_t<decltype(media)>;
        if constexpr (std::is_same_v<Media, MediaType::HeaderImage>) {
          // Never scaled: what leaves the card is cut by its corners.
          return ui::View(media.image)
              .frame(kHeaderImageWidth, kHeaderImageHeight)
              .padding(ui::Edge::top, pralixContentSpacingLarge)
              .padding(ui::Edge::bottom, pralixContentSpacingLarge)
              .accessibilityHidden(true);
        } else if constexpr (std::is_same_v<Media, MediaType::BodyImage>) {
          // The picture fills the card's width and keeps its proportions, so its height follows
          // from the width. Unlike the header image, it is exposed to accessibility, with its
          // label.
          return ui::View(media.image.resizable())
              .aspectRatio(std::nullopt, ui::ContentMode::fit)
              .frame({.maxWidth = INFINITY})
              .accessibilityElement(ui::AccessibilityChildBehavior::ignore)
              .accessibilityLabel(media.accessibilityLabel);
        } else if constexpr (std::is_same_v<Media, MediaType::AnimationMedia>) {
          const Animation& animation = media.animation;
          const PlayPauseButtonVisibility visibility = animation.playPauseButtonVisibility;
          // Order in this vector is depth: later entries lie over earlier ones, so the control has
          // to be pushed last to stay on top.
          std::vector<ui::View> layers{
              ui::View(AnimationMediaContainer(isAnimationPaused.binding(), animation))
                  .frame({.maxWidth = INFINITY})
                  .frame(std::nullopt, pralixAnimationMediaContainerMaxHeight)
                  .padding(ui::Edge::top, pralixContentSpacingLarge)
                  .padding(ui::Edge::bottom, pralixContentSpacingLarge)
                  .background(surface)
                  .clipShape(cardShape())
                  .accessibilityHidden(true)};
          // The animation itself is hidden from accessibility, so a clear layer above it carries
          // the description and is announced as an image. Without a description there is no such
          // layer, and only the control can be reached.
          if (animation.accessibilityContentDescription) {
            layers.push_back(ui::View(platform::Color::clear)
                                 .accessibilityElement(ui::AccessibilityChildBehavior::ignore)
                                 .accessibilityLabel(*animation.accessibilityContentDescription)
                                 .accessibilityAddTraits(ui::AccessibilityTraits::isImage())
                                 .accessibilitySortPriority(kDescriptionSortPriority));
          }
          // An immediate control does not wait for the task, so it is there from the first
          // evaluation. A delayed one appears once the task below has set the flag and body() runs
          // again.
          if (visibility.isImmediate() || showAnimationControls.get()) {
            layers.push_back(control(isAnimationPaused, labels));
          }
          return ui::ZStack({.alignment = ui::Alignment::bottomTrailing()}, std::move(layers))
              .task([showAnimationControls, visibility](ui::Clock& clock, std::stop_token stop) {
                // Nothing to wait for: the condition above already shows the control without the
                // flag.
                if (visibility.isImmediate()) return;
                try {
                  // Blocks until the delay is over or a stop is requested. A cancelled sleep
                  // throws, and the catch swallows it so that control reaches the dispatch below
                  // in both cases.
                  clock.sleepFor(playPauseButtonDelay(visibility.seconds()), stop);
                } catch (const platform::CancellationError&) {
                  // Leaving early still lets the control out.
                }
                // The state change is handed to the main queue instead of being made from the
                // task, and it is animated so that the control does not pop in.
                platform::mainQueue()->async([showAnimationControls] {
                  ui::withAnimation(ui::Animation::defaultAnimation(),
                                    [&] { showAnimationControls.set(true); });
                });
              });
        } else {
          // Video is what remains of the variant. A new media kind needs its own branch above, or
          // it lands here and fails to compile unless it has a matching configuration member.
          std::vector<ui::View> layers{
              videoPlayer(media.configuration, surface, isVideoPaused.binding())
                  .frame({.maxWidth = pralixMediaContainerMaxWidth})
                  .aspectRatio(videoMediaContainerAspectRatio, ui::ContentMode::fit)
                  .background(surface)
                  .clipShape(cardShape())
                  .accessibilitySortPriority(kDescriptionSortPriority)};
          // Videos have no delayed control: it is there from the start or not at all.
          if (media.configuration.showPlayPause) layers.push_back(control(isVideoPaused, labels));
          return ui::ZStack({.alignment = ui::Alignment::bottomTrailing()}, std::move(layers));
        }
      },
      media.value());

  // The surface and the clipping are applied here for each kind of media, after the full-width
  // frame, so the colour spans the whole card and not just the media.
  return ui::ZStack({ui::VStack({std::move(inside)})})
      .frame({.maxWidth = INFINITY})
      .background(surface)
      .clipShape(cardShape());
}

}  // namespace core
