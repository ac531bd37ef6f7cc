#include "platform/media/queue_player.h"

#include <algorithm>

namespace platform {

class QueuePlayer::Impl {
 public:
  std::vector<std::shared_ptr<PlayerItem>> items;
  std::shared_ptr<ui::FrameSource> frames = ui::FrameSource::make();
  std::shared_ptr<PlayerItem> looping;
  float rate = 0;
  bool muted = false;
  bool waits = true;
};

std::shared_ptr<QueuePlayer> QueuePlayer::make() {
  return std::shared_ptr<QueuePlayer>(new QueuePlayer());
}

QueuePlayer::QueuePlayer() : impl_(std::make_unique<Impl>()) {}
QueuePlayer::~QueuePlayer() = default;

std::vector<std::shared_ptr<PlayerItem>> QueuePlayer::items() const {
  return impl_->items;
}
std::shared_ptr<PlayerItem> QueuePlayer::currentItem() const {
  return impl_->items.empty() ? nullptr : impl_->items.front();
}
void QueuePlayer::insert(std::shared_ptr<PlayerItem> item,
                         const std::shared_ptr<PlayerItem>& afterItem) {
  auto at = std::find(impl_->items.begin(), impl_->items.end(), afterItem);
  impl_->items.insert(at == impl_->items.end() ? at : at + 1, std::move(item));
}
void QueuePlayer::removeAllItems() {
  impl_->items.clear();
}
void QueuePlayer::play() {
  impl_->rate = 1;
}
void QueuePlayer::pause() {
  impl_->rate = 0;
}
float QueuePlayer::rate() const {
  return impl_->rate;
}
bool QueuePlayer::isMuted() const {
  return impl_->muted;
}
void QueuePlayer::setMuted(bool muted) {
  impl_->muted = muted;
}
bool QueuePlayer::automaticallyWaitsToMinimizeStalling() const {
  return impl_->waits;
}
void QueuePlayer::setAutomaticallyWaitsToMinimizeStalling(bool waits) {
  impl_->waits = waits;
}
MediaTime QueuePlayer::currentTime() const {
  return MediaTime::invalid();
}
const std::shared_ptr<ui::FrameSource>& QueuePlayer::frameSource() const {
  return impl_->frames;
}
void QueuePlayer::setFrameObserver(std::function<void(const PresentedFrame&)>) {}
void QueuePlayer::setItemEndHandler(std::function<void(const std::shared_ptr<PlayerItem>&)>) {}
bool QueuePlayer::isSettled() const {
  return false;
}
void QueuePlayer::beginLooping(const std::shared_ptr<PlayerItem>& item) {
  impl_->looping = item;
}
void QueuePlayer::endLooping(const std::shared_ptr<PlayerItem>& item) {
  if (impl_->looping == item) impl_->looping = nullptr;
}
std::uint64_t QueuePlayer::loopCount(const std::shared_ptr<PlayerItem>&) const {
  return 0;
}

}  // namespace platform
