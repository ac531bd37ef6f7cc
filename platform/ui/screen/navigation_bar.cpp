/*
 * Paints the bar from back to front: background layers, the shadow line, then each button's image
 * and title. A translucent bar is painted as one group, so overlapping layers fade together
 * instead of showing through each other.
 */
#include "platform/ui/screen/navigation_bar.h"

#include "platform/ui/render/painter.h"

namespace platform::ui {

void paintNavigationBar(const NavigationBarLayout& layout, Painter& painter) {
  const bool translucent = layout.alpha < 1;
  if (translucent) painter.beginOpacityGroup(layout.alpha);
  for (const auto& color : layout.backgroundLayers)
    painter.fill(Path::rect(layout.background), color);
  if (layout.shadow) {
    // One device pixel in points, 0.5 at scale 2, laid just inside the background's bottom edge.
    const double hairline = 1 / painter.scale();
    painter.fill(Path::rect({layout.background.x, layout.background.maxY() - hairline,
                             layout.background.width, hairline}),
                 *layout.shadow);
  }
  for (const auto& button : layout.buttons) {
    if (button.image) {
      const Image& image = *button.image;
      if (image.kind() == Image::Kind::system) {
        painter.drawSymbol(image.name(), button.imageFrame, button.tint);
      } else if (auto pixels = image.pixels(painter.scale())) {
        // Bars show their images as templates in the tint.
        painter.drawTemplateBitmap(*pixels, button.imageFrame, button.tint);
      }
    }
    if (button.title && button.titleColor.alpha > 0)
      painter.drawText(*button.title, button.titleStyle, button.titleFrame, button.titleColor);
  }
  // Same condition as the begin above, so the painter's stack stays paired.
  if (translucent) painter.endOpacityGroup();
}

}  // namespace platform::ui
