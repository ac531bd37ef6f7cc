#pragma once
// The display of a short secret code of fixed length: one rounded box with a
// cell per expected character, a blinking cursor on the next empty cell and a
// button that reveals or masks the characters. It never edits the code: the
// caller passes a new state for each change.

#include <string>

#include "platform/ui/view.h"

namespace core {

struct PINInput {
  class ViewState {
   public:
    // A negative length is taken as 0.
    ViewState(std::string pin, long long pinLength)
        : pin_(std::move(pin)), pinLength_(pinLength < 0 ? 0 : pinLength) {}

    // The characters entered so far, shown as they are.
    const std::string& pin() const { return pin_; }
    // The number of cells.
    long long pinLength() const { return pinLength_; }

   private:
    std::string pin_;
    long long pinLength_;
  };

  explicit PINInput(ViewState state) : state(std::move(state)) {}

  ViewState state;

  platform::ui::View body() const;
};

}  // namespace core
