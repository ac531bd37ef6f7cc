#pragma once
// The clock, behind an interface so tests can fix it.

#include "platform/coding/date.h"

namespace core {

class DateProviding {
 public:
  virtual ~DateProviding() = default;
  virtual platform::Date currentDate() const = 0;
};

// The current date and time on every read.
struct DateProvider : DateProviding {
  platform::Date currentDate() const override { return platform::Date::now(); }
};

}  // namespace core
