#pragma once
// Repeats one video on a queue player without a gap: the looper queues a
// copy of the template item and, each time it reaches its end, plays it
// again from the start in the same stream, so the last frame of one pass is
// followed directly by the first of the next. Dropping the looper ends the
// repeating: the pass under way plays to its end. Main thread only.

#include <cstdint>
#include <memory>

#include "platform/media/player_item.h"
#include "platform/media/queue_player.h"

namespace platform {

class PlayerLooper {
 public:
  PlayerLooper(std::shared_ptr<QueuePlayer> player,
               const std::shared_ptr<PlayerItem>& templateItem);
  ~PlayerLooper();
  PlayerLooper(const PlayerLooper&) = delete;
  PlayerLooper& operator=(const PlayerLooper&) = delete;

  // Passes completed so far.
  std::uint64_t loopCount() const;
  // The copy of the template in the player's queue.
  const std::shared_ptr<PlayerItem>& loopingItem() const { return item_; }

 private:
  std::weak_ptr<QueuePlayer> player_;
  std::shared_ptr<PlayerItem> item_;
};

}  // namespace platform
