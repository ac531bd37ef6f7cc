#pragma once
// How the user closed a bottom sheet. A sheet closed by code has no method.

namespace core {

enum class BottomSheetDismissMethod {
  // Dragged down past the threshold.
  swipe,
  // Tapped on the dimmed area around the sheet.
  tapOutside
};

}  // namespace core
