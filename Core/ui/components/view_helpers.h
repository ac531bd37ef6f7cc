#pragma once
// Small view extensions the kit's components share.

#include "platform/ui/alignment.h"
#include "platform/ui/geometry.h"
#include "platform/ui/view.h"

namespace core {

// A fixed frame of the size's width and height.
inline platform::ui::View frame(const platform::ui::View& view, platform::ui::Size size,
                                platform::ui::Alignment alignment) {
  return view.frame(size.width, size.height, alignment);
}

}  // namespace core
