#pragma once
// A screen: its size in points, the scale from points to pixels, and the
// appearance its user asks for. The main screen starts with a portrait phone's
// size until the user interface layer sets the real one.

#include <memory>
#include <mutex>

#include "platform/graphics/user_interface_style.h"

namespace platform {

class Screen {
 public:
  struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
  };

  Screen(Size bounds, double scale);

  static const std::shared_ptr<Screen>& main();

  // In points.
  Size bounds() const;
  double scale() const;
  // In pixels: bounds times the native scale.
  Size nativeBounds() const;
  double nativeScale() const;
  // The process's current style: one for every screen.
  UserInterfaceStyle userInterfaceStyle() const;

  void setBounds(Size bounds, double scale);
  void setUserInterfaceStyle(UserInterfaceStyle style);

 private:
  mutable std::mutex mutex_;
  Size bounds_;
  double scale_;
};

}  // namespace platform
