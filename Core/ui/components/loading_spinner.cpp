/*
 * Draws a circular track with an arc over it and turns the arc by animating a single progress
 * value, which body() maps to an angle and onAppear sets in motion.
 */
#include "Core/ui/components/loading_spinner.h"

#include "Core/ui/theme/theme_environment.h"
#include "design-tokens/spinner_tokens.h"
#include "platform/ui/animation.h"
#include "platform/ui/shape.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"

namespace core {

namespace ui = platform::ui;

namespace {

constexpr double kSide = 48;
// Serves twice: as the share of the circle that is drawn and as the progress each cycle starts
// from.
constexpr double kArc = 0.25;
constexpr double kDegreesPerProgress = 450;
constexpr double kCycleSeconds = 0.6;

}  // namespace

ui::View LoadingSpinner::body() const {
  // Each cycle turns the arc from 112.5 to 450 degrees, then starts over.
  auto progress = ui::useState(kArc);
  const auto spinner = ui::useEnvironment<TokensThemeKey>().spinner();
  return ui::ZStack({
                        ui::Circle().stroke(spinner.spinnerTrackBackgroundColor()),
                        ui::View(ui::Circle().trim(0, kArc).stroke(
                                     spinner.spinnerProgressBackgroundColor()))
                            .rotationEffect(progress.get() * kDegreesPerProgress),
                    })
      .accessibilityHidden(true)
      .frame(kSide, kSide)
      .onAppear([progress] {
        // The plain reset must come first: on a second appearance progress may still be 1.0, and
        // animating from 1.0 to 1.0 would move nothing.
        progress.set(kArc);
        ui::withAnimation(ui::Animation::linear(kCycleSeconds).repeatForever(false),
                          [&] { progress.set(1.0); });
      });
}

}  // namespace core
