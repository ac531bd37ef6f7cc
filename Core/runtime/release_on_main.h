#pragma once
// Lets go of user-interface objects on the main queue: controllers and the
// executors that hold them must not be destroyed on a background thread.

#include <memory>
#include <tuple>
#include <utility>

#include "platform/dispatch/main_queue.h"

namespace core {

template <class... T>
void releaseOnMain(std::shared_ptr<T>... objects) {
  platform::mainQueue()->async([held = std::make_tuple(std::move(objects)...)] {});
}

// Lets go of the given pointers on the main queue when the scope ends,
// whichever way it ends; declare it after them.
template <class... T>
class ReleaseOnMainAtScopeEnd {
 public:
  explicit ReleaseOnMainAtScopeEnd(std::shared_ptr<T>&... objects) : objects_(objects...) {}
  ~ReleaseOnMainAtScopeEnd() {
    std::apply([](auto&... objects) { releaseOnMain(std::move(objects)...); }, objects_);
  }
  ReleaseOnMainAtScopeEnd(const ReleaseOnMainAtScopeEnd&) = delete;
  ReleaseOnMainAtScopeEnd& operator=(const ReleaseOnMainAtScopeEnd&) = delete;

 private:
  std::tuple<std::shared_ptr<T>&...> objects_;
};

}  // namespace core
