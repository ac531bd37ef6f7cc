#include "platform/ui/animation.h"

#include <cmath>

namespace platform::ui {
namespace {

thread_local detail::Transaction* current = nullptr;

}  // namespace

std::chrono::nanoseconds Animation::toDuration(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) return std::chrono::nanoseconds(0);
  return std::chrono::nanoseconds(static_cast<std::int64_t>(std::llround(seconds * 1e9)));
}

void withAnimation(const Animation& animation, const std::function<void()>& body,
                   std::function<void()> completion) {
  detail::Transaction transaction{
      animation,
      completion ? std::make_shared<std::function<void()>>(std::move(completion)) : nullptr};
  detail::Transaction* outer = current;
  current = &transaction;
  struct Restore {
    detail::Transaction* outer;
    ~Restore() { current = outer; }
  } restore{outer};
  body();
  // Nothing changed: nothing to wait for.
  if (!transaction.used && transaction.completion) (*transaction.completion)();
}

std::optional<Animation> currentTransactionAnimation() {
  if (current == nullptr) return std::nullopt;
  return current->animation;
}

namespace detail {
Transaction* currentTransaction() {
  return current;
}
}  // namespace detail

}  // namespace platform::ui
