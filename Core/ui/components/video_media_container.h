#pragma once
// The inline video of a media card: plays one configuration muted into a
// player layer, aspect fit over the background colour, with no controls of
// its own. Touches pass through it to the views behind; a screen reader
// reads it as one element with the configuration's label. Each appearance
// loads the video afresh (looping it without a gap when asked) and plays it
// unless `isPaused` holds; each disappearance pauses the player and empties
// it. `isPaused` alone drives playback while it is on screen. Under a unit
// test host nothing is loaded and nothing plays.

#include <memory>

#include "Core/ui/components/media_container.h"
#include "Core/ui/components/player_layer_view.h"
#include "platform/graphics/color.h"
#include "platform/media/capture_preview_layer.h"
#include "platform/media/player_looper.h"
#include "platform/media/queue_player.h"
#include "platform/ui/platform_view.h"
#include "platform/ui/state.h"
#include "platform/ui/view.h"

namespace core {

struct VideoMediaContainer {
  MediaContainer::VideoConfiguration configuration;
  platform::Color backgroundColor;
  platform::ui::Binding<bool> isPaused;
  // The initial values of the view's state: used only when the view first
  // appears with its identity (the card passes a new empty player and no
  // looper).
  std::shared_ptr<platform::QueuePlayer> player;
  std::shared_ptr<platform::PlayerLooper> looper;

  platform::ui::View body() const;
};

// The platform view under the video: a player layer view made once, with
// its player, gravity and colour fixed then.
struct VideoPlayerView {
  using PlatformView = PlayerLayerView;

  std::shared_ptr<platform::QueuePlayer> player;
  platform::LayerVideoGravity videoGravity;
  platform::UIColor layerBackgroundColor;

  std::shared_ptr<PlayerLayerView> makeView(
      platform::ui::PlatformViewContext<VideoPlayerView>&) const;
  void updateView(PlayerLayerView&, platform::ui::PlatformViewContext<VideoPlayerView>&) const {}
};

}  // namespace core
