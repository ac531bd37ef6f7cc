/*
 * Keeps the player, background colour and video gravity in one platform layer and paints from it
 * in draw. The setters change the layer, then ask for a redraw.
 */
#include "Core/ui/components/player_layer_view.h"

#include <utility>

#include "platform/ui/render/path.h"
#include "platform/ui/screen_updates.h"

namespace core {
// The pointer is const and set here, so layoutSubviews and draw use it without a null check.
PlayerLayerView::PlayerLayerView(platform::ui::Rect frame)
    : View(frame), layer_(std::make_shared<platform::PlayerLayer>()) {}

void PlayerLayerView::setPlayer(std::shared_ptr<platform::QueuePlayer> player) {
  if (!layer_) return;
  layer_->setPlayer(std::move(player));
  platform::ui::setNeedsDisplay();
}

void PlayerLayerView::setLayerBackgroundColor(const platform::Color& color) {
  if (!layer_) return;
  layer_->setBackgroundColor(color);
  platform::ui::setNeedsDisplay();
}

void PlayerLayerView::layoutSubviews() {
  View::layoutSubviews();
  const auto area = bounds();
  layer_->setFrame({{area.x, area.y}, {area.width, area.height}});
}

void PlayerLayerView::draw(platform::ui::Painter& painter) const {
  const auto& player = layer_->player();
  const auto background = layer_->backgroundColor().value_or(platform::Color::clear);
  // Without a player there is no frame source to ask, so only the background is filled.
  if (!player) {
    painter.fill(platform::ui::Path::rect(bounds()), background);
    return;
  }
  player->frameSource()->paint(painter, bounds(), platform::frameGravity(layer_->videoGravity()),
                               background);
}

}  // namespace core
