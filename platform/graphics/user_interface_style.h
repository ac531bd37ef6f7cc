#pragma once
// The appearance the user asks for. There is one current style for the whole
// process (the user interface layer sets it from the desktop's colour
// scheme); it may be read and set from any thread.

namespace platform {

enum class UserInterfaceStyle { unspecified, light, dark };

UserInterfaceStyle currentUserInterfaceStyle();
void setCurrentUserInterfaceStyle(UserInterfaceStyle style);

// Sets the current style for its lifetime and then restores the one it
// replaced (for tests). Scopes must end in the reverse order of their start.
class ScopedUserInterfaceStyle {
 public:
  explicit ScopedUserInterfaceStyle(UserInterfaceStyle style);
  ~ScopedUserInterfaceStyle();

  ScopedUserInterfaceStyle(const ScopedUserInterfaceStyle&) = delete;
  ScopedUserInterfaceStyle& operator=(const ScopedUserInterfaceStyle&) = delete;

 private:
  UserInterfaceStyle previous_;
};

}  // namespace platform
