/*
 * Generates two enums and their raw values from macro lists. A list applies the macro it is given
 * to each of its names, so one expansion yields the enumerators and another the raw values. The
 * colour list stays defined past this header because theme_colors.h expands it again into struct
 * members and coding fields, which keeps enum and palette in step. The enums then key the colour
 * and dimension maps of Theme.
 */
#pragma once
// Design-token names a theme overrides: colours and corner radii. In JSON each
// is a member name of its map, written as its raw value.

#include "platform/coding/raw_value.h"

namespace portica {

// 17 background, 9 border and 10 content colours; raw values are the names.
#define PORTICA_COLOR_TOKENS_CASES(X)       \
  X(backgroundColorBrandActive)             \
  X(backgroundColorBrandDefault)            \
  X(backgroundColorBrandHover)              \
  X(backgroundColorDisabledDefault)         \
  X(backgroundColorInfoSubtleDefault)       \
  X(backgroundColorInputDefault)            \
  X(backgroundColorMain)                    \
  X(backgroundColorNegativeBaseDefault)     \
  X(backgroundColorNegativeSubtleDefault)   \
  X(backgroundColorNeutralSubtleDefault)    \
  X(backgroundColorOverlay)                 \
  X(backgroundColorPositiveSubtleDefault)   \
  X(backgroundColorSurfacePrimaryActive)    \
  X(backgroundColorSurfacePrimaryDefault)   \
  X(backgroundColorSurfacePrimaryHover)     \
  X(backgroundColorSurfaceSecondaryDefault) \
  X(backgroundColorWarningSubtleDefault)    \
  X(borderColorBrandActive)                 \
  X(borderColorBrandDefault)                \
  X(borderColorBrandHover)                  \
  X(borderColorDisabledDefault)             \
  X(borderColorInputActive)                 \
  X(borderColorInputDefault)                \
  X(borderColorInputHover)                  \
  X(borderColorNegativeBaseDefault)         \
  X(borderColorSeparator)                   \
  X(contentColorBase)                       \
  X(contentColorBrandOnBrand)               \
  X(contentColorDisabledDefault)            \
  X(contentColorInfoBaseDefault)            \
  X(contentColorNegativeBaseDefault)        \
  X(contentColorNegativeOnNegative)         \
  X(contentColorPlaceholder)                \
  X(contentColorPositiveBaseDefault)        \
  X(contentColorSubtle)                     \
  X(contentColorWarningBaseDefault)
// Theme's colour maps are ordered by these enumerators' values, not by their text.
enum class ColorTokens { PORTICA_COLOR_TOKENS_CASES(PLATFORM_ENUM_CASE) };
// An entry with one argument is written as its own name, so backgroundColorMain becomes
// "backgroundColorMain"; ThemeMode passes a second argument instead, and light becomes "Light".
PLATFORM_RAW_VALUES(ColorTokens, PORTICA_COLOR_TOKENS_CASES)

#define PORTICA_DIMENSION_TOKENS_CASES(X) X(buttonBorderRadius) X(selectionListItemBorderRadius)
enum class DimensionTokens { PORTICA_DIMENSION_TOKENS_CASES(PLATFORM_ENUM_CASE) };
// Renaming an entry changes the JSON member name too, so maps written under the old name no longer
// match.
PLATFORM_RAW_VALUES(DimensionTokens, PORTICA_DIMENSION_TOKENS_CASES)

}  // namespace portica
