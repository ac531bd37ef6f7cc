#pragma once
// The shutter of a camera screen: a white disc with a black ring inside its
// edge, at least 44 points across. It keeps no state: every tap runs the
// action, and it looks the same whatever the caller is doing.

#include <functional>

#include "platform/ui/view.h"

namespace core {

struct PralixCaptureButton {
  explicit PralixCaptureButton(std::function<void()> action) : action(std::move(action)) {}

  std::function<void()> action;

  platform::ui::View body() const;
};

}  // namespace core
