#pragma once
// A rectangle of content that a view places on screen: its frame in the
// host view's coordinates. The view lays it out; the layer draws into it.

#include <mutex>

#include "platform/ui/geometry.h"

namespace platform {

class Layer {
 public:
  Layer() = default;
  virtual ~Layer() = default;
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  ui::Rect frame() const {
    std::lock_guard lock(mutex_);
    return frame_;
  }
  void setFrame(ui::Rect frame) {
    std::lock_guard lock(mutex_);
    frame_ = frame;
  }
  // The layer's own coordinates: its frame's size at the origin.
  ui::Rect bounds() const {
    const auto whole = frame();
    return {0, 0, whole.width, whole.height};
  }

 private:
  mutable std::mutex mutex_;
  ui::Rect frame_;
};

}  // namespace platform
