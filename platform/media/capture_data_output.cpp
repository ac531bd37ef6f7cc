/*
 * Carries sample buffers to a client's delegate on the queue the client chose. Delegate and queue
 * are set and read together under one mutex, so a buffer is not paired with half of an update.
 * receive copies both, releases the mutex and enqueues a block, which locks the weak delegate
 * again; a delegate that died in between simply misses the buffer. pending_ counts the blocks that
 * have not finished.
 */
#include "platform/media/capture_data_output.h"

#include <stdexcept>
#include <utility>

namespace platform {

std::shared_ptr<CaptureDataOutputSampleBufferDelegate> CaptureDataOutput::sampleBufferDelegate()
    const {
  std::lock_guard lock(mutex_);
  return delegate_.lock();
}

std::shared_ptr<DispatchQueue> CaptureDataOutput::sampleBufferCallbackQueue() const {
  std::lock_guard lock(mutex_);
  return queue_;
}

void CaptureDataOutput::setSampleBufferDelegate(
    const std::shared_ptr<CaptureDataOutputSampleBufferDelegate>& delegate,
    std::shared_ptr<DispatchQueue> queue) {
  std::lock_guard lock(mutex_);
  delegate_ = delegate;
  queue_ = std::move(queue);
}

void CaptureDataOutput::receive(const std::shared_ptr<const SampleBuffer>& sampleBuffer,
                                const std::shared_ptr<CaptureConnection>& connection) {
  std::weak_ptr<CaptureDataOutputSampleBufferDelegate> delegate;
  std::shared_ptr<DispatchQueue> queue;
  {
    std::lock_guard lock(mutex_);
    delegate = delegate_;
    queue = queue_;
  }
  if (!queue || delegate.expired()) return;
  if (discardsWhileBusy()) {
    // Claims the single slot only when nothing is outstanding: a count of 0 becomes 1 and the
    // buffer is queued, while at 1 the exchange fails and the buffer is dropped.
    int idle = 0;
    if (!pending_->compare_exchange_strong(idle, 1)) return;
  } else {
    ++*pending_;
  }
  // The block shares ownership of the output and the counter, so both outlast the wait in the
  // queue.
  auto self = std::static_pointer_cast<CaptureDataOutput>(shared_from_this());
  queue->async([self, delegate, sampleBuffer, connection, pending = pending_] {
    if (auto receiver = delegate.lock()) receiver->captureOutput(*self, sampleBuffer, *connection);
    --*pending;
  });
}

std::shared_ptr<CaptureVideoDataOutput> CaptureVideoDataOutput::make() {
  return std::shared_ptr<CaptureVideoDataOutput>(new CaptureVideoDataOutput());
}

void CaptureVideoDataOutput::setPixelFormatType(FourCharCode pixelFormat) {
  if (pixelFormat != kPixelFormat32BGRA) {
    throw std::invalid_argument("CaptureVideoDataOutput delivers only BGRA, not " +
                                fourCharCodeText(pixelFormat));
  }
}

std::shared_ptr<CaptureAudioDataOutput> CaptureAudioDataOutput::make() {
  return std::shared_ptr<CaptureAudioDataOutput>(new CaptureAudioDataOutput());
}

}  // namespace platform
