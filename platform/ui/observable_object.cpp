/*
 * Keeps observers weakly, since their tokens own them, and calls those still held; expired entries
 * are dropped at the next subscription.
 */
#include "platform/ui/observable_object.h"

#include <algorithm>

namespace platform::ui {

std::shared_ptr<void> ObservableObject::observeWillChange(std::function<void()> observer) {
  auto token = std::make_shared<std::function<void()>>(std::move(observer));
  std::erase_if(observers_, [](const auto& weak) { return weak.expired(); });
  observers_.push_back(token);
  return token;
}

void ObservableObject::sendWillChange() {
  // Observers may subscribe or unsubscribe while being told.
  std::vector<std::shared_ptr<std::function<void()>>> alive;
  for (const auto& weak : observers_) {
    // The strong pointer keeps an observer alive until its call, even if an earlier one releases
    // its token.
    if (auto observer = weak.lock()) alive.push_back(std::move(observer));
  }
  for (const auto& observer : alive) (*observer)();
}

}  // namespace platform::ui
