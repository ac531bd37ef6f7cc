#pragma once
// The kit's spacing and size constants, in points.

#include "platform/ui/geometry.h"

namespace core {

inline constexpr double pralixCornerRadiusMedium = 4;
inline constexpr double pralixCornerRadiusLarge = 8;
inline constexpr double pralixHorizontalPadding = 24;

inline constexpr double pralixContentSpacingSmall = 4;
inline constexpr double pralixContentSpacingDefault = 8;
inline constexpr double pralixContentSpacingMedium = 16;
inline constexpr double pralixContentSpacingLarge = 24;
inline constexpr double pralixContentSpacingXLarge = 32;
// Not 32: the content screen's spacing is the large one.
inline constexpr double pralixContentSpacingExtraLarge = 24;
inline constexpr double pralixContentPaddingDefault = 12;
inline constexpr double pralixListSpacing = 12;
inline constexpr double pralixContentWidthMax = 520;
// Wider than this, the button dock sets its buttons in a row.
inline constexpr double largeContentBreakpoint = 472;
inline constexpr double pralixButtonHeight = 48;
inline constexpr double pralixButtonBorderWidth = 1;
inline constexpr double iconButtonSize = 48;
inline constexpr double iconButtonContentSize = 24;
inline constexpr double playAndPauseButtonPadding = 12;
inline constexpr double pralixMediaContainerMaxWidth = 472;
inline constexpr double pralixMediaContainerMaxHeight = 400;
inline constexpr double pralixAnimationMediaContainerMaxHeight = 200;
inline constexpr double videoMediaContainerMaxHeight = 160;
inline constexpr double videoMediaContainerAspectRatio = 16.0 / 9.0;

// The horizontal padding on the leading and trailing edges only.
inline constexpr platform::ui::EdgeInsets pralixHorizontal{0, pralixHorizontalPadding, 0,
                                                           pralixHorizontalPadding};

}  // namespace core
