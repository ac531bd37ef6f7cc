#pragma once
// An unbounded stream of values from producers to a consumer. Copies of a
// Channel share one stream. finish() ends it after the buffered values;
// finish(error) also throws the error to the consumer once, after them.

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <utility>

#include "platform/dispatch/cancellation_error.h"

namespace platform {

template <class T>
class Channel {
 public:
  Channel() : state_(std::make_shared<State>()) {}

  // Buffers the value; returns false (and drops it) once the channel finished.
  bool yield(T value) const {
    {
      std::lock_guard lock(state_->mutex);
      if (state_->finished) return false;
      state_->buffer.push_back(std::move(value));
    }
    state_->changed.notify_all();
    return true;
  }

  // Only the first finish counts.
  void finish() const { end(nullptr); }
  void finish(std::exception_ptr error) const { end(std::move(error)); }

  // Blocks for the next value; nullopt once finished and drained. A finishing
  // error is thrown by the call after the last value.
  std::optional<T> next() const { return next(std::stop_token{}); }

  // As next(), but a stop request while waiting throws CancellationError.
  std::optional<T> next(std::stop_token stopToken) const {
    std::unique_lock lock(state_->mutex);
    const bool ready = state_->changed.wait(
        lock, stopToken, [this] { return !state_->buffer.empty() || state_->finished; });
    if (!ready) throw CancellationError();
    if (!state_->buffer.empty()) {
      T value = std::move(state_->buffer.front());
      state_->buffer.pop_front();
      return value;
    }
    if (state_->error) std::rethrow_exception(std::exchange(state_->error, nullptr));
    return std::nullopt;
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable_any changed;
    std::deque<T> buffer;
    bool finished = false;
    std::exception_ptr error;
  };

  void end(std::exception_ptr error) const {
    {
      std::lock_guard lock(state_->mutex);
      if (state_->finished) return;
      state_->finished = true;
      state_->error = std::move(error);
    }
    state_->changed.notify_all();
  }

  std::shared_ptr<State> state_;
};

}  // namespace platform
