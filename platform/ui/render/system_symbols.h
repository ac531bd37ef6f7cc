#pragma once
// Our own small vector drawings for the system symbols screens name. Each
// is drawn on a square centred in the frame it is given, stroked with round
// ends in the colour of the text around it.

#include <optional>
#include <span>
#include <string_view>

#include "platform/ui/geometry.h"
#include "platform/ui/render/path.h"

namespace platform::ui {

struct SymbolDrawing {
  // Stroked with `lineWidth`, round caps and round joins.
  Path stroked;
  double lineWidth = 0;
  // Filled (dots, solid parts).
  Path filled;
};

// The names we draw, in a fixed order.
std::span<const std::string_view> systemSymbolNames();

bool isSystemSymbol(std::string_view name);

// The drawing of `name` fitted to `frame`; nullopt for a name we do not draw.
std::optional<SymbolDrawing> systemSymbol(std::string_view name, const Rect& frame);

}  // namespace platform::ui
