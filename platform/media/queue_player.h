#pragma once
// Plays a queue of videos, one after the other, into a frame source: each
// decoded frame becomes the source's latest frame (opaque, shown without a copy), which the views
// showing the player paint. The first item of the queue is the one in play;
// when it ends it leaves the queue and the next one starts, unless a looper
// repeats it. The player is made empty and costs nothing until an item is
// queued; changes made in one turn of the main queue take effect together
// at its next turn, so a queue, a mute and a play set one after the other
// load the video once, already muted and playing. Only a few videos load or
// play at once in the process: a player beyond them waits, showing nothing,
// until another player's video has been stopped and freed (a player that is
// dropped or emptied frees its own at once).
//
// Loading, decoding and network reads run on threads of their own; errors
// and ends arrive on the main queue. A URL that cannot be read or played
// leaves its item failed (with its error) and the picture empty; so does
// one that has not loaded as far as its first frame within
// `firstFrameDeadline` (a source that drips, or a wait behind other players
// that never ends). Nothing is reported and the main queue never waits for
// the network. Main thread only, except where said.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/media/media_time.h"
#include "platform/media/player_item.h"
#include "platform/ui/clock.h"
#include "platform/ui/frame_source.h"

namespace platform {

class QueuePlayer;

namespace detail {
// How long a network read of the videos `player` starts from now on waits
// without a byte before asking again (tests shorten it).
void setStallLimit(QueuePlayer& player, std::chrono::milliseconds limit);
}  // namespace detail

class QueuePlayer : public std::enable_shared_from_this<QueuePlayer> {
 public:
  // From the player's first try to load an item, a wait for a pipeline
  // included, to its first frame. Twice a network read's stall limit, so
  // that a stall before the first frame is taken up in time, as
  // GStreamer's player takes it up.
  static constexpr std::chrono::seconds firstFrameDeadline{30};

  // The deadline runs on the main loop's wall time, or on `clock`.
  static std::shared_ptr<QueuePlayer> make();
  static std::shared_ptr<QueuePlayer> make(std::shared_ptr<ui::Clock> clock);
  ~QueuePlayer();
  QueuePlayer(const QueuePlayer&) = delete;
  QueuePlayer& operator=(const QueuePlayer&) = delete;

  std::vector<std::shared_ptr<PlayerItem>> items() const;
  // The first item; none when the queue is empty.
  std::shared_ptr<PlayerItem> currentItem() const;
  // After `afterItem`, or at the end when it is none or not queued.
  void insert(std::shared_ptr<PlayerItem> item, const std::shared_ptr<PlayerItem>& afterItem);
  // Stops what plays and empties the picture.
  void removeAllItems();

  void play();
  void pause();
  // 1 while asked to play, 0 while paused.
  float rate() const;

  bool isMuted() const;
  void setMuted(bool muted);
  // True (the default): a network video pauses while it buffers, until
  // enough has come to play on; false: it plays what has come at once.
  bool automaticallyWaitsToMinimizeStalling() const;
  void setAutomaticallyWaitsToMinimizeStalling(bool waits);

  // Where the current item plays; zero before its first frame, invalid with
  // no current item.
  MediaTime currentTime() const;

  // What the views showing the player paint. Frames are presented only
  // while the player plays; the last one stays when it pauses or an item
  // ends, and goes when the queue is emptied.
  const std::shared_ptr<ui::FrameSource>& frameSource() const;

  // One presented frame: its time on the item's timeline and on the
  // player's running timeline, which goes on through loops (a loop without
  // a gap continues it by exactly one frame's duration).
  struct PresentedFrame {
    MediaTime itemTime;
    MediaTime runningTime;
    MediaTime duration;
  };
  // Hears of each presented frame on the decoding thread, for the views'
  // tests and measurements. One observer; empty to stop (from
  // outside the observer: it runs under the lock this takes).
  void setFrameObserver(std::function<void(const PresentedFrame&)> observer);
  // Hears on the main queue of each item that played to its end (once per
  // end; a looping item never ends while its looper lives).
  void setItemEndHandler(std::function<void(const std::shared_ptr<PlayerItem>&)> handler);

  // Whether the current item's pipeline has loaded and stands at the rate
  // asked for (paused or playing); false while it loads, with no item, and
  // for a failed item.
  bool isSettled() const;

  class Impl;

 private:
  friend class PlayerLooper;
  friend void detail::setStallLimit(QueuePlayer& player, std::chrono::milliseconds limit);
  explicit QueuePlayer(std::shared_ptr<ui::Clock> clock);
  // The looper's hold on an item: it repeats without a gap until the hold
  // ends (a later looper's hold replaces it).
  void beginLooping(const std::shared_ptr<PlayerItem>& item);
  void endLooping(const std::shared_ptr<PlayerItem>& item);
  std::uint64_t loopCount(const std::shared_ptr<PlayerItem>& item) const;

  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
