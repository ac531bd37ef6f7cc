/*
 * Holds the process's current style in one atomic, which the getter, the setter and the scoped
 * override share.
 */
#include "platform/graphics/user_interface_style.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<UserInterfaceStyle> currentStyle{UserInterfaceStyle::unspecified};

}  // namespace

UserInterfaceStyle currentUserInterfaceStyle() {
  return currentStyle.load();
}

void setCurrentUserInterfaceStyle(UserInterfaceStyle style) {
  currentStyle.store(style);
}

// exchange reads the old style and sets the new one in a single step, so no change from another
// thread can fall between the two and be lost.
ScopedUserInterfaceStyle::ScopedUserInterfaceStyle(UserInterfaceStyle style)
    : previous_(currentStyle.exchange(style)) {}

ScopedUserInterfaceStyle::~ScopedUserInterfaceStyle() {
  currentStyle.store(previous_);
}

}  // namespace platform
