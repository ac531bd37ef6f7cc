#pragma once
// The display of a short secret code of fixed length: one rounded box with a
// cell per expected character, a blinking cursor on the next empty cell and a
// button that reveals or masks the characters. It never edits the code: the
// caller passes a new state for each change.

#include <string>

#include "platform/ui/view.h"

namespace core {

struct PINInput {
  // The most cells: a PIN is a short code, and each cell is laid out.
  static constexpr long long kMaximumPINLength = 12;

  class ViewState {
   public:
    // A length outside 0 ... kMaximumPINLength is a caller error: it is
    // clamped into that range, with a warning on the log.
    ViewState(std::string pin, long long pinLength);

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
