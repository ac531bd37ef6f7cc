/*
 * Plays the front of a queue through at most one pipeline at a time. Inserting an item, or one
 * ending or failing in its pipeline, schedules a turn on the main queue, where update() compares
 * the pipeline with the front item and keeps, drops or makes it. Settings are stored and also
 * passed straight to a pipeline that exists. A failed item stays at the front, and nothing behind
 * it is started. Posted work and pipeline events hold the player and item weakly, so late ones
 * find nothing to act on.
 */
#include "platform/media/queue_player.h"

#include <algorithm>
#include <utility>

#include "platform/dispatch/main_queue.h"
#include "platform/media/internal/video_pipeline.h"

namespace platform {

// A stall before the first frame is taken up once before the deadline.
static_assert(QueuePlayer::firstFrameDeadline >= 2 * detail::NetworkVideo::defaultStallLimit);

class QueuePlayer::Impl {
 public:
  explicit Impl(std::shared_ptr<ui::Clock> clock) : clock(std::move(clock)) {}

  // Weak because the player owns this object; make() sets it after construction, once a shared
  // pointer to the player exists.
  std::weak_ptr<QueuePlayer> self;
  const std::shared_ptr<ui::Clock> clock;
  // Fails the item unless it loads in time. It runs from the item's first
  // try for a pipeline, so that waiting for one counts against the bound.
  std::shared_ptr<ui::ScheduledWork> deadline;
  // Kept apart from pipelineItem, which is null while the item still waits for a pipeline.
  std::shared_ptr<PlayerItem> deadlineItem;
  std::vector<std::shared_ptr<PlayerItem>> items;
  const std::shared_ptr<ui::FrameSource> frames = ui::FrameSource::make();
  const std::shared_ptr<detail::FrameTap> tap = std::make_shared<detail::FrameTap>();
  std::function<void(const std::shared_ptr<PlayerItem>&)> endHandler;
  std::shared_ptr<PlayerItem> looping;
  // Passes of the `looping` item alone; beginLooping() starts it again from zero.
  std::uint64_t loops = 0;
  float rate = 0;
  bool muted = false;
  bool waits = true;
  std::chrono::milliseconds stallLimit = detail::NetworkVideo::defaultStallLimit;
  // The pipeline plays the first item; made at the turn after the queue
  // changed, so that the settings made with the change apply from the start.
  std::unique_ptr<detail::VideoPipeline> pipeline;
  std::shared_ptr<PlayerItem> pipelineItem;
  bool updateScheduled = false;

  // Ends the deadline along with the pipeline. Forgetting deadlineItem lets the same item get a
  // full new deadline if it is tried again.
  void dropPipeline() {
    if (deadline) deadline->cancel();
    deadline = nullptr;
    deadlineItem = nullptr;
    pipeline.reset();
    pipelineItem = nullptr;
  }

  void scheduleUpdate() {
    // Sets the flag and tests its old value in one step: three inserts in one turn post a single
    // update.
    if (std::exchange(updateScheduled, true)) return;
    mainQueue()->async([weak = self] {
      if (auto player = weak.lock()) {
        // Cleared before update() runs, so that a change made during it posts another turn.
        player->impl_->updateScheduled = false;
        player->impl_->update();
      }
    });
  }

  void startDeadline(const std::shared_ptr<PlayerItem>& item) {
    // A retry for the same item keeps the running deadline; restarting it would let an item wait
    // for a pipeline without end.
    if (deadlineItem == item) return;
    if (deadline) deadline->cancel();
    deadlineItem = item;
    std::weak_ptr<PlayerItem> weakItem = item;
    deadline = clock->schedule(firstFrameDeadline, [weak = self, weakItem] {
      auto player = weak.lock();
      auto item = weakItem.lock();
      // An item that became ready, or failed for another reason, is left as it is when the
      // deadline fires.
      if (!player || !item || player->impl_->deadlineItem != item ||
          item->status_ != PlayerItem::Status::unknown)
        return;
      // Must be read before dropPipeline() clears pipelineItem; it tells a slow stream from an
      // item that never got a pipeline.
      const bool loading = player->impl_->pipelineItem == item;
      item->fail(PlayerItem::timedOut, "The video did not load its first frame in time",
                 loading ? "Its stream did not deliver a first frame"
                         : "Every video pipeline stayed in use by other players");
      player->impl_->dropPipeline();
    });
  }

  void update() {
    auto current = items.empty() ? nullptr : items.front();
    // A pipeline always has an item, so an empty queue differs from it and the test stops before
    // `current` is dereferenced.
    if (pipeline && (pipelineItem != current || current->status_ == PlayerItem::Status::failed))
      dropPipeline();
    if (!current || pipeline || current->status_ == PlayerItem::Status::failed) return;
    if (!PlayerItem::isPlayable(current->url())) {
      current->fail(PlayerItem::cannotOpen, "The video could not be opened",
                    "Only http, https and file URLs of regular files are opened");
      return;
    }
    startDeadline(current);
    pipelineItem = current;
    std::weak_ptr<PlayerItem> weakItem = current;
    detail::VideoPipeline::Events events;
    events.ready = [weakItem] {
      if (auto item = weakItem.lock()) item->status_ = PlayerItem::Status::readyToPlay;
    };
    events.failed = [weak = self, weakItem](const std::string& reason) {
      if (auto item = weakItem.lock()) failToPlay(*item, reason);
      // The pipeline goes at the next turn, not inside its own bus handler.
      if (auto player = weak.lock()) player->impl_->scheduleUpdate();
    };
    events.ended = [weak = self, weakItem] {
      auto player = weak.lock();
      auto item = weakItem.lock();
      if (!player || !item) return;
      player->impl_->itemEnded(item);
    };
    events.looped = [weak = self] {
      if (auto player = weak.lock()) ++player->impl_->loops;
    };
    pipeline = detail::VideoPipeline::make(
        current->url(),
        detail::VideoPipeline::Options{rate > 0, muted, waits, looping == current, stallLimit},
        frames, tap, std::move(events), [weak = self] {
          if (auto player = weak.lock()) player->impl_->scheduleUpdate();
        });
    if (!pipeline) {
      // Too many pipelines exist: this one is made once another has gone,
      // unless the deadline comes first.
      pipelineItem = nullptr;
      return;
    }
    // A pipeline can be returned already failed. It is dropped at once, since this is not its bus
    // handler, and fail() keeps any reason recorded earlier.
    if (pipeline->hasFailed()) {
      failToPlay(*current, detail::VideoPipeline::kUnreadable);
      dropPipeline();
    }
  }

  // The reason says why: the stream's own failure, or that it could not
  // be read or decoded.
  static void failToPlay(PlayerItem& item, std::string reason) {
    item.fail(PlayerItem::cannotPlay, "The video could not be played", std::move(reason));
  }

  // Takes the finished item off the queue and leaves it to the scheduled update to replace the
  // pipeline with one for the next item.
  void itemEnded(const std::shared_ptr<PlayerItem>& item) {
    auto at = std::find(items.begin(), items.end(), item);
    if (at != items.end()) items.erase(at);
    scheduleUpdate();
    // Runs on a copy, so a handler may replace itself while it is being called. Items it inserts
    // are in the queue before the scheduled update looks at it.
    if (auto handler = endHandler) handler(item);
  }
};

// Read when a pipeline is made; one that already exists keeps the limit it was given.
void detail::setStallLimit(QueuePlayer& player, std::chrono::milliseconds limit) {
  player.impl_->stallLimit = limit;
}

std::shared_ptr<QueuePlayer> QueuePlayer::make() {
  return make(ui::mainLoopClock());
}

std::shared_ptr<QueuePlayer> QueuePlayer::make(std::shared_ptr<ui::Clock> clock) {
  auto player = std::shared_ptr<QueuePlayer>(new QueuePlayer(std::move(clock)));
  player->impl_->self = player;
  return player;
}

QueuePlayer::QueuePlayer(std::shared_ptr<ui::Clock> clock)
    : impl_(std::make_unique<Impl>(std::move(clock))) {}
QueuePlayer::~QueuePlayer() = default;

std::vector<std::shared_ptr<PlayerItem>> QueuePlayer::items() const {
  return impl_->items;
}

std::shared_ptr<PlayerItem> QueuePlayer::currentItem() const {
  return impl_->items.empty() ? nullptr : impl_->items.front();
}

void QueuePlayer::insert(std::shared_ptr<PlayerItem> item,
                         const std::shared_ptr<PlayerItem>& afterItem) {
  if (!item) return;
  // Without afterItem, or when it is not in the queue, the item goes to the end: inserting c after
  // a into a, b gives a, c, b, otherwise a, b, c.
  auto at = afterItem ? std::find(impl_->items.begin(), impl_->items.end(), afterItem)
                      : impl_->items.end();
  impl_->items.insert(at == impl_->items.end() ? at : at + 1, std::move(item));
  impl_->scheduleUpdate();
}

void QueuePlayer::removeAllItems() {
  impl_->items.clear();
  // Dropped now rather than at the next turn, and before the frames it fed are cleared. An update
  // already posted finds an empty queue and does nothing.
  impl_->dropPipeline();
  impl_->frames->clear();
}

void QueuePlayer::play() {
  // Kept even without a pipeline: one made later starts playing because the rate is above zero.
  impl_->rate = 1;
  if (impl_->pipeline) impl_->pipeline->setPlaying(true);
}

void QueuePlayer::pause() {
  impl_->rate = 0;
  if (impl_->pipeline) impl_->pipeline->setPlaying(false);
}

float QueuePlayer::rate() const {
  return impl_->rate;
}

bool QueuePlayer::isMuted() const {
  return impl_->muted;
}

void QueuePlayer::setMuted(bool muted) {
  impl_->muted = muted;
  if (impl_->pipeline) impl_->pipeline->setMuted(muted);
}

bool QueuePlayer::automaticallyWaitsToMinimizeStalling() const {
  return impl_->waits;
}

void QueuePlayer::setAutomaticallyWaitsToMinimizeStalling(bool waits) {
  impl_->waits = waits;
  if (impl_->pipeline) impl_->pipeline->setWaitsToMinimizeStalling(waits);
}

MediaTime QueuePlayer::currentTime() const {
  // An empty queue has no time at all, while a front item whose pipeline is not made yet stands at
  // zero.
  if (impl_->items.empty()) return MediaTime::invalid();
  if (!impl_->pipeline || impl_->pipelineItem != impl_->items.front()) return MediaTime::zero();
  return impl_->pipeline->position();
}

const std::shared_ptr<ui::FrameSource>& QueuePlayer::frameSource() const {
  return impl_->frames;
}

void QueuePlayer::setFrameObserver(std::function<void(const PresentedFrame&)> observer) {
  // The pipeline is given the same tap, so the observer is replaced under the tap's mutex.
  std::lock_guard lock(impl_->tap->mutex);
  impl_->tap->observer = std::move(observer);
}

void QueuePlayer::setItemEndHandler(
    std::function<void(const std::shared_ptr<PlayerItem>&)> handler) {
  impl_->endHandler = std::move(handler);
}

bool QueuePlayer::isSettled() const {
  // False between items too, when the pipeline still belongs to one that has left the front.
  return impl_->pipeline && !impl_->items.empty() && impl_->pipelineItem == impl_->items.front() &&
         impl_->pipeline->isSettled();
}

void QueuePlayer::beginLooping(const std::shared_ptr<PlayerItem>& item) {
  // A later looper's hold replaces the earlier one's: its item stops looping.
  if (impl_->looping && impl_->looping != item && impl_->pipeline &&
      impl_->pipelineItem == impl_->looping)
    impl_->pipeline->setLooping(false);
  impl_->looping = item;
  impl_->loops = 0;
  // With no pipeline for the item yet, update() passes the looping on when it makes one.
  if (impl_->pipeline && impl_->pipelineItem == item) impl_->pipeline->setLooping(true);
}

void QueuePlayer::endLooping(const std::shared_ptr<PlayerItem>& item) {
  // A looper whose hold was replaced by a later one must not end that one's looping.
  if (impl_->looping != item) return;
  impl_->looping = nullptr;
  if (impl_->pipeline && impl_->pipelineItem == item) impl_->pipeline->setLooping(false);
}

std::uint64_t QueuePlayer::loopCount(const std::shared_ptr<PlayerItem>& item) const {
  // Zero for an item that is not the one held, so a replaced looper does not report the passes of
  // its successor.
  return impl_->looping == item ? impl_->loops : 0;
}

}  // namespace platform
