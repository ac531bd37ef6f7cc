#pragma once
// The application's life cycle as a desktop window drives it: focus makes
// it active, minimising sends it to the background, restoring brings it
// back, closing the application's last window terminates it. Each change
// posts the notifications the platform posts for it, in its order; nothing
// is posted twice and nothing after the close.

#include <functional>
#include <string>

#include "platform/ui/controllers/application.h"

namespace platform::window::detail {

class LifeCycle {
 public:
  using State = ui::controllers::SceneActivationState;

  // `post` gets each notification's name.
  explicit LifeCycle(std::function<void(const std::string&)> post) : post_(std::move(post)) {}

  void setFocused(bool focused);
  void setMinimised(bool minimised);
  // The application ends with its last window; another window closes
  // alone, resigning only what it held.
  void close(bool applicationEnds);

  // foregroundInactive until the first focus; unattached once closed.
  State state() const { return state_; }

 private:
  void update();

  std::function<void(const std::string&)> post_;
  State state_ = State::foregroundInactive;
  bool focused_ = false;
  bool minimised_ = false;
};

}  // namespace platform::window::detail
