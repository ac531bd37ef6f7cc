#pragma once
// Shows a queue player's picture: the player's latest frame placed in the
// layer's bounds by the video gravity, over the background colour. The view
// that hosts the layer paints it. Main thread only.

#include <memory>
#include <optional>

#include "platform/graphics/color.h"
#include "platform/media/capture_preview_layer.h"
#include "platform/media/layer.h"
#include "platform/media/queue_player.h"

namespace platform {

class PlayerLayer final : public Layer {
 public:
  const std::shared_ptr<QueuePlayer>& player() const { return player_; }
  void setPlayer(std::shared_ptr<QueuePlayer> player) { player_ = std::move(player); }
  LayerVideoGravity videoGravity() const { return gravity_; }
  void setVideoGravity(LayerVideoGravity gravity) { gravity_ = gravity; }
  // None: transparent.
  const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::optional<Color> color) { backgroundColor_ = color; }

 private:
  std::shared_ptr<QueuePlayer> player_;
  LayerVideoGravity gravity_ = LayerVideoGravity::resizeAspect;
  std::optional<Color> backgroundColor_;
};

}  // namespace platform
