/*
 * Draws the icon tile and its self-drawing check mark. PralixIcon picks a pair of colours first,
 * then the glyph for the kind of icon held, and stacks the glyph on the disc. The check mark is a
 * view of its own because it keeps animation state.
 */
#include "Core/ui/components/pralix_icon.h"

#include "Core/ui/theme/theme_environment.h"
#include "design-tokens/icon_tile_tokens.h"
#include "platform/ui/animation.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/image.h"
#include "platform/ui/shape.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"

namespace core {

namespace ui = platform::ui;

namespace {

constexpr double kTileSide = 60;
constexpr double kSymbolSize = 24;
constexpr double kCheckmarkSide = 24;

// The mark on a 24-unit grid, stretched to the rectangle per axis; open, so a
// trim draws the short stroke first.
ui::Shape checkmark() {
  // Each axis scales alone: in a 48 by 24 rectangle at the origin, the first point (3.5, 12) lands
  // at (7, 12).
  return ui::Shape("Checkmark", [](const ui::Rect& rect) {
    const double sx = rect.width / 24;
    const double sy = rect.height / 24;
    auto at = [&](double x, double y) { return ui::Point{rect.x + x * sx, rect.y + y * sy}; };
    ui::Path path;
    // The strokes are about 8 and 16 units long, so in a square a trim to one third ends at the
    // corner.
    path.move(at(3.5, 12));
    path.addLine(at(9.15685, 17.6569));
    path.addLine(at(20.4706, 6.34315));
    return path;
  });
}

}  // namespace

ui::View PralixIcon::body() const {
  const auto tiles = ui::useEnvironment<TokensThemeKey>().iconTile();
  platform::Color background = tiles.iconTileBackgroundColorNeutral();
  platform::Color content = tiles.iconTileContentColorNeutral();
  // Tested before the style, so a check mark stays positive even when the style is negative.
  if (std::holds_alternative<AnimatedCheckmark>(state.icon)) {
    background = tiles.iconTileBackgroundColorPositive();
    content = tiles.iconTileContentColorPositive();
  } else if (state.style == Style::negative) {
    background = tiles.iconTileBackgroundColorNegative();
    content = tiles.iconTileContentColorNegative();
  }

  ui::View glyph;
  if (const auto* symbol = std::get_if<SfSymbol>(&state.icon)) {
    glyph = ui::View(ui::Image::system(symbol->name))
                .font(ui::Font::system(kSymbolSize))
                .foregroundColor(content);
  } else if (const auto* asset = std::get_if<AssetCatalog>(&state.icon)) {
    glyph = ui::View(ui::Image::named(asset->name, asset->bundle)).foregroundColor(content);
  } else {
    // Inside PralixIcon the bare name means the empty tag struct; the qualifier selects the view.
    glyph = core::AnimatedCheckmark(content);
  }
  return ui::ZStack({ui::Circle().fill(background), glyph})
      .accessibilityHidden(true)
      .frame(kTileSide, kTileSide);
}

ui::View AnimatedCheckmark::body() const {
  // Starts at 0, an empty trim, so nothing shows until onAppear moves it to 1.
  auto progress = ui::useState(0.0);
  const bool reduceMotion = ui::useEnvironment<ui::AccessibilityReduceMotionKey>();
  ui::StrokeStyle style;
  style.lineWidth = kCheckmarkSide * 0.125;
  style.lineCap = ui::LineCap::round;
  style.lineJoin = ui::LineJoin::round;
  return ui::View(checkmark().trim(0, progress.get()).stroke(color, style))
      .frame(kCheckmarkSide, kCheckmarkSide)
      .onAppear([progress, reduceMotion] {
        if (reduceMotion) {
          progress.set(1.0);
        } else {
          ui::withAnimation(ui::Animation::easeOut(0.4), [&] { progress.set(1.0); });
        }
      });
}

}  // namespace core
