/*
 * Ties a queue player to the life of a view. Player and looper live in view state; appearing fills
 * the player and applies the pause flag, later changes of the flag start or stop it, and
 * disappearing empties it. The platform view only displays that player and is handed it once, when
 * it is made.
 */
#include "Core/ui/components/video_media_container.h"

#include "Core/foundation/test_configuration.h"
#include "platform/media/player_item.h"

namespace core {

namespace ui = platform::ui;

std::shared_ptr<PlayerLayerView> VideoPlayerView::makeView(
    ui::PlatformViewContext<VideoPlayerView>& /*context*/) const {
  auto view = std::make_shared<PlayerLayerView>();
  view->setBackgroundColor(layerBackgroundColor);
  view->setClipsToBounds(true);
  view->setPlayer(player);
  if (auto layer = view->playerLayer()) layer->setVideoGravity(videoGravity);
  view->setLayerBackgroundColor(platform::Color::fromUIColor(layerBackgroundColor));
  return view;
}

ui::View VideoMediaContainer::body() const {
  const auto playerState = ui::useState(player ? player : platform::QueuePlayer::make());
  const auto looperState = ui::useState(looper);
  const auto queuePlayer = playerState.get();

  auto setUp = [queuePlayer, looperState, configuration = configuration, isPaused = isPaused] {
    if (isRunningWithTestConfiguration()) return;
    auto item = platform::PlayerItem::make(configuration.url.absoluteString());
    // Clears what the passed player or an earlier appearance may have left, so the new item does
    // not queue up behind old ones.
    queuePlayer->removeAllItems();
    if (configuration.loop) {
      // The looper is given the item, so it is not inserted by hand as in the other branch.
      // Storing the looper in state keeps it alive after this closure returns.
      looperState.set(std::make_shared<platform::PlayerLooper>(queuePlayer, item));
    } else {
      looperState.set(nullptr);
      queuePlayer->insert(item, nullptr);
    }
    queuePlayer->setMuted(true);
    queuePlayer->setAutomaticallyWaitsToMinimizeStalling(false);
    // The flag is read through the binding when the view appears, since the change handler below
    // covers only later changes.
    if (isPaused.get()) {
      queuePlayer->pause();
    } else {
      queuePlayer->play();
    }
  };
  auto tearDown = [queuePlayer, looperState] {
    queuePlayer->pause();
    looperState.set(nullptr);
    queuePlayer->removeAllItems();
  };

  return ui::PlatformViewWrapper(VideoPlayerView{queuePlayer,
                                                 platform::LayerVideoGravity::resizeAspect,
                                                 backgroundColor.uiColor()})
      .allowsHitTesting(false)
      .accessibilityElement(ui::AccessibilityChildBehavior::ignore)
      .accessibilityLabel(configuration.accessibilityLabel)
      .onAppear(std::move(setUp))
      .onDisappear(std::move(tearDown))
      .onChange<bool>(isPaused.get(), [queuePlayer](const bool& /*old*/, const bool& paused) {
        if (paused) {
          queuePlayer->pause();
        } else {
          queuePlayer->play();
        }
      });
}

}  // namespace core
