/*
 * Describes one display through five independent optional values, so a caller can pass on just
 * what it knows. The two macros list the enum cases once, for the enums in the class and for the
 * string tables after it.
 */
#pragma once
// A display: its size, the part content may use, orientation, which display
// it is and its pixel ratio.

#include <cstdint>
#include <optional>

#include "analytics-events/size.h"
#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {

#define EVENTLINE_SCREEN_ORIENTATION_CASES(X) \
  X(portrait, "Portrait")                     \
  X(landscape, "Landscape")

// Each entry pairs an enumerator with its string, so renaming the enumerator alone leaves the
// string unchanged.
#define EVENTLINE_SCREEN_SELECTION_CASES(X) \
  X(primary, "Primary")                     \
  X(secondary, "Secondary")                 \
  X(other, "Other")

class Screen {
 public:
  enum class Orientation { EVENTLINE_SCREEN_ORIENTATION_CASES(PLATFORM_ENUM_CASE) };
  enum class ScreenSelection { EVENTLINE_SCREEN_SELECTION_CASES(PLATFORM_ENUM_CASE) };

  Screen(std::optional<Size> size, std::optional<Size> availableSize,
         std::optional<Orientation> orientation, std::optional<ScreenSelection> screenSelection,
         std::optional<std::int64_t> pixelRatio);

  void encode(platform::Encoder& encoder) const;

 private:
  std::optional<Size> size_;
  std::optional<Size> availableSize_;
  std::optional<Orientation> orientation_;
  std::optional<ScreenSelection> screenSelection_;
  // A whole number: a ratio such as 2.5 has to be reduced to an integer before it gets here.
  std::optional<std::int64_t> pixelRatio_;
};

PLATFORM_RAW_VALUES(Screen::Orientation, EVENTLINE_SCREEN_ORIENTATION_CASES)
PLATFORM_RAW_VALUES(Screen::ScreenSelection, EVENTLINE_SCREEN_SELECTION_CASES)

}  // namespace eventline
