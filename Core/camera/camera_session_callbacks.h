#pragma once
// The part of a camera session that only keeps the module's handlers and
// the rectangle converter, behind one lock: readers get copies and call
// those, never under the lock. The real session and the doubles build on it.

#include <functional>
#include <mutex>
#include <utility>

#include "Core/camera/camera_session_protocol.h"

namespace core {

class CameraSessionCallbacks : public CameraSessionProtocol {
 public:
  RectConverter convertOutputRectToLayerRect() const override {
    return read(convertOutputRectToLayerRect_);
  }
  void setConvertOutputRectToLayerRect(RectConverter converter) {
    write(convertOutputRectToLayerRect_, std::move(converter));
  }
  std::function<void()> onMicrophoneConflict() const override {
    return read(onMicrophoneConflict_);
  }
  void setOnMicrophoneConflict(std::function<void()> handler) override {
    write(onMicrophoneConflict_, std::move(handler));
  }
  std::function<void()> onAudioInterruption() const override { return read(onAudioInterruption_); }
  void setOnAudioInterruption(std::function<void()> handler) override {
    write(onAudioInterruption_, std::move(handler));
  }

 private:
  template <class T>
  T read(const T& field) const {
    std::lock_guard lock(mutex_);
    return field;
  }
  template <class T>
  void write(T& field, T value) {
    std::lock_guard lock(mutex_);
    field = std::move(value);
  }

  mutable std::mutex mutex_;
  RectConverter convertOutputRectToLayerRect_;
  std::function<void()> onMicrophoneConflict_;
  std::function<void()> onAudioInterruption_;
};

}  // namespace core
