/*
 * Appends its own copy of the template to the queue and has the player repeat it; the player is
 * held weakly, so a looper may outlive it.
 */
#include "platform/media/player_looper.h"

namespace platform {

PlayerLooper::PlayerLooper(std::shared_ptr<QueuePlayer> player,
                           const std::shared_ptr<PlayerItem>& templateItem)
    : player_(player), item_(templateItem->copy()) {
  player->insert(item_, nullptr);
  // The insert only schedules the pipeline's making, so the looping set here is known by then.
  player->beginLooping(item_);
}

PlayerLooper::~PlayerLooper() {
  if (auto player = player_.lock()) player->endLooping(item_);
}

std::uint64_t PlayerLooper::loopCount() const {
  auto player = player_.lock();
  return player ? player->loopCount(item_) : 0;
}

}  // namespace platform
