#pragma once
// A view whose content is a player layer: it paints the layer's player's
// latest frame, fitted by the layer's video gravity, over the layer's
// background colour (the view's own colour around it).

#include <memory>

#include "platform/graphics/color.h"
#include "platform/media/player_layer.h"
#include "platform/media/queue_player.h"
#include "platform/ui/controllers/view.h"

namespace core {

class PlayerLayerView : public platform::ui::controllers::View {
 public:
  explicit PlayerLayerView(platform::ui::Rect frame = {});

  // The backing player layer; the setters below do nothing without one.
  std::shared_ptr<platform::PlayerLayer> playerLayer() const { return layer_; }
  void setPlayer(std::shared_ptr<platform::QueuePlayer> player);
  void setLayerBackgroundColor(const platform::Color& color);

  void draw(platform::ui::Painter& painter) const override;

 protected:
  void layoutSubviews() override;

 private:
  const std::shared_ptr<platform::PlayerLayer> layer_;
};

}  // namespace core
