#pragma once
// What the Pango measurer and the painter share, so that text is drawn
// exactly as it was measured: one font map, one set of font options and one
// way to set up a layout.

#include <pango/pangocairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/ui/text/text_measurer.h"

namespace platform::ui::internal {

struct GObjectUnref {
  void operator()(void* object) const { g_object_unref(object); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// The process's one font map over fontconfig; fonts registered at run time
// reach it. Pango font maps are not thread-safe: text is measured and
// painted on one thread (the main thread).
PangoFontMap* fontMap();

// Makes the font map read fontconfig's fonts again and counts the change:
// sizes measured with the fonts before are stale from then on.
void reloadFonts();

// How many times the fonts changed; sizes kept across a change are stale.
std::uint64_t fontGeneration();

// The family to ask Pango for when a style names `name`: the family of the
// font whose PostScript name it is (fontconfig matches families alone), else
// the name as it stands. Defined beside the font registration.
std::string drawingFamily(std::string_view name);

// A context on `fontMap()` that lays out text in points, unhinted and with
// unrounded glyph positions, so a text measures the same at every scale.
GObjectPtr<PangoContext> newContext();

// Sets `layout` to `text` in `style`, wrapping at `wrapWidth` when given
// (see internal::wrapWidth). Invalid UTF-8 becomes U+FFFD.
void setUpLayout(PangoLayout* layout, std::string_view text, const TextStyle& style,
                 std::optional<double> wrapWidth);

// The size of the first `lineLimit` lines of `layout` (all when nullopt).
TextMetrics layoutMetrics(PangoLayout* layout, std::optional<int> lineLimit);

}  // namespace platform::ui::internal
