#pragma once
// A rectangle of content that a view places on screen: its frame in the
// host view's coordinates. The view lays it out; the layer draws into it.

#include <mutex>

#include "platform/media/geometry.h"

namespace platform {

class Layer {
 public:
  Layer() = default;
  virtual ~Layer() = default;
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  Rect frame() const {
    std::lock_guard lock(mutex_);
    return frame_;
  }
  void setFrame(Rect frame) {
    std::lock_guard lock(mutex_);
    frame_ = frame;
  }
  // The layer's own coordinates: its frame's size at the origin.
  Rect bounds() const { return {{}, frame().size}; }

 private:
  mutable std::mutex mutex_;
  Rect frame_;
};

}  // namespace platform
