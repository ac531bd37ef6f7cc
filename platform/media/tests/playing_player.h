#pragma once
// A player asked to play one URL, muted, its deadline on `clock`: its
// pipeline is made at the main queue's next turn.

#include <memory>
#include <string>

#include "platform/media/player_item.h"
#include "platform/media/queue_player.h"
#include "platform/ui/clock.h"

namespace platform::testing {

inline std::shared_ptr<QueuePlayer> playingPlayer(const std::string& url,
                                                  std::shared_ptr<ui::Clock> clock) {
  auto player = QueuePlayer::make(std::move(clock));
  player->insert(PlayerItem::make(url), nullptr);
  player->setMuted(true);
  player->play();
  return player;
}

}  // namespace platform::testing
