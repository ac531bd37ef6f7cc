#pragma once
// A walk's hand that has only the pointer, through the X server: a click at
// a control's centre, a click on a field before typing into it a key at a
// time. The pointer rests where the last click left it.

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "demo/screen_walker.h"
#include "platform/ui/geometry.h"

namespace demo::testing {

class ClickingHand final : public Hand {
 public:
  // `click` clicks at a point in window points, `type` types text; each
  // tells whether the window took it.
  ClickingHand(std::function<bool(platform::ui::Point)> click,
               std::function<bool(const std::string&)> type)
      : click_(std::move(click)), type_(std::move(type)) {}

  void press(const Located& control) override {
    if (!click_(control.windowPoint)) throw WalkFailure("no click came");
  }
  void type(const Located& field, std::string_view text) override {
    press(field);
    if (!type_(std::string(text))) throw WalkFailure("the typing did not come");
  }

 private:
  std::function<bool(platform::ui::Point)> click_;
  std::function<bool(const std::string&)> type_;
};

}  // namespace demo::testing
