#include "platform/ui/text/internal/pango_text.h"

#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>

#include "platform/ui/text/internal/text_input.h"

namespace platform::ui::internal {
namespace {

double fromPango(int units) {
  return static_cast<double>(units) / PANGO_SCALE;
}

// Rounded up, so that a width read back from a layout fits the same text again.
int toPango(double points) {
  return static_cast<int>(std::ceil(std::clamp(points, 0.0, 1e6) * PANGO_SCALE));
}

PangoWeight pangoWeight(FontWeight weight) {
  switch (weight) {
    case FontWeight::regular:
      return PANGO_WEIGHT_NORMAL;
    case FontWeight::medium:
      return PANGO_WEIGHT_MEDIUM;
    case FontWeight::semibold:
      return PANGO_WEIGHT_SEMIBOLD;
    case FontWeight::bold:
      return PANGO_WEIGHT_BOLD;
  }
  return PANGO_WEIGHT_NORMAL;
}

PangoAlignment pangoAlignment(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::leading:
      return PANGO_ALIGN_LEFT;
    case TextAlignment::center:
      return PANGO_ALIGN_CENTER;
    case TextAlignment::trailing:
      return PANGO_ALIGN_RIGHT;
  }
  return PANGO_ALIGN_LEFT;
}

void setText(PangoLayout* layout, std::string_view text) {
  const auto length = static_cast<gssize>(text.size());
  if (g_utf8_validate_len(text.data(), text.size(), nullptr)) {
    pango_layout_set_text(layout, text.data(), static_cast<int>(length));
    return;
  }
  // Embedded NUL bytes count as invalid too.
  std::unique_ptr<gchar, decltype(&g_free)> valid(g_utf8_make_valid(text.data(), length), g_free);
  pango_layout_set_text(layout, valid.get(), -1);
}

}  // namespace

PangoFontMap* fontMap() {
  static PangoFontMap* const map = pango_cairo_font_map_new();
  return map;
}

namespace {

std::atomic<std::uint64_t> fontChanges{0};

}  // namespace

void reloadFonts() {
  pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap()));
  ++fontChanges;
}

std::uint64_t fontGeneration() {
  return fontChanges.load();
}

GObjectPtr<PangoContext> newContext() {
  GObjectPtr<PangoContext> context(pango_font_map_create_context(fontMap()));
  // Hinting would snap glyphs and their advances to the device's pixels, so
  // a text would measure differently at each scale; grey anti-aliasing keeps
  // colour fringes out of the pixels.
  std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)> options(
      cairo_font_options_create(), cairo_font_options_destroy);
  cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context.get(), options.get());
  pango_context_set_round_glyph_positions(context.get(), FALSE);
  return context;
}

void setUpLayout(PangoLayout* layout, std::string_view text, const TextStyle& style,
                 std::optional<double> wrapWidth) {
  setText(layout, text);

  std::unique_ptr<PangoFontDescription, decltype(&pango_font_description_free)> font(
      pango_font_description_new(), pango_font_description_free);
  const std::string family = style.family.empty() ? "sans-serif" : drawingFamily(style.family);
  pango_font_description_set_family(font.get(), family.c_str());
  // Absolute: one point of a style is one unit of the layout, whatever the
  // resolution.
  pango_font_description_set_absolute_size(font.get(), fontSize(style) * PANGO_SCALE);
  pango_font_description_set_weight(font.get(), pangoWeight(style.weight));
  pango_font_description_set_style(font.get(),
                                   style.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(layout, font.get());
  pango_layout_set_alignment(layout, pangoAlignment(style.alignment));

  const auto limit = lineLimit(style);
  if (wrapWidth) {
    pango_layout_set_width(layout, toPango(*wrapWidth));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    // Pango limits the lines of each paragraph and ends the last one shown
    // with an ellipsis; limiting the whole text is left to the readers of
    // the lines.
    pango_layout_set_ellipsize(layout, limit ? PANGO_ELLIPSIZE_END : PANGO_ELLIPSIZE_NONE);
    pango_layout_set_height(layout, limit ? -*limit : -1);
  } else {
    pango_layout_set_width(layout, -1);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
    pango_layout_set_height(layout, -1);
  }
}

TextMetrics layoutMetrics(PangoLayout* layout, std::optional<int> lineLimit) {
  const double baseline = fromPango(pango_layout_get_baseline(layout));
  if (!lineLimit || pango_layout_get_line_count(layout) <= *lineLimit) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return {fromPango(logical.width), fromPango(logical.height), baseline};
  }
  std::unique_ptr<PangoLayoutIter, decltype(&pango_layout_iter_free)> line(
      pango_layout_get_iter(layout), pango_layout_iter_free);
  int width = 0;
  int bottom = 0;
  for (int index = 0; index < *lineLimit; ++index) {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(line.get(), nullptr, &logical);
    width = std::max(width, logical.width);
    bottom = logical.y + logical.height;
    if (!pango_layout_iter_next_line(line.get())) break;
  }
  return {fromPango(width), fromPango(bottom), baseline};
}

}  // namespace platform::ui::internal
