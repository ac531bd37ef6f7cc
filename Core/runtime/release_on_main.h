#pragma once
// Lets go of user-interface objects on the main queue: controllers and the
// executors that hold them must not be destroyed on a background thread.

#include <memory>
#include <utility>

#include "platform/dispatch/main_queue.h"

namespace core {

template <class... T>
void releaseOnMain(std::shared_ptr<T>... objects) {
  platform::mainQueue()->async([held = std::make_tuple(std::move(objects)...)] {});
}

}  // namespace core
