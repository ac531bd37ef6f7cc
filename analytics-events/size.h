#pragma once
// A width and height in whole numbers, each optional; the unit is the
// builder's (a display's size, a camera resolution).

#include <cstdint>
#include <optional>

#include "platform/coding/coding_fwd.h"

namespace eventline {

class Size {
 public:
  Size(std::optional<std::int64_t> width, std::optional<std::int64_t> height);

  void encode(platform::Encoder& encoder) const;

 private:
  std::optional<std::int64_t> width_;
  std::optional<std::int64_t> height_;
};

}  // namespace eventline
