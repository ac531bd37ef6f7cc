// Draws the kit's named images into a resources folder:
//   kit-image-generator <resources folder>
// Each image is written at one, two and three pixels a point ("<name>.png",
// "<name>@2x.png", "<name>@3x.png"). Template images are black and only
// their alpha counts; the others keep their colours. The PNGs are committed,
// so run this only after changing a drawing here.

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

struct Rgb {
  double red;
  double green;
  double blue;
};

// Takes 0xRRGGBB and ignores higher bits. 0x057D27 gives 5/255, 125/255 and 39/255, about 0.02,
// 0.49 and 0.15.
Rgb hex(unsigned value) {
  return {((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0};
}

void setColor(cairo_t* cr, Rgb color) {
  cairo_set_source_rgb(cr, color.red, color.green, color.blue);
}

// Only adds an open subpath; the caller strokes or fills it. Starting with a move keeps it apart
// from what the path already holds, so two calls can share one stroke, as in helpCross.
void line(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
  bool first = true;
  for (auto [x, y] : points) {
    if (first) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
    first = false;
  }
}

// The settings stay on the context until changed or restored. Round caps reach half the width
// beyond each end point.
void pen(cairo_t* cr, double width) {
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

// --- Icons: 24 x 24 points, drawn in black for templates. ---

void checkmark(cairo_t* cr) {
  pen(cr, 2);
  line(cr, {{5, 12.5}, {10, 17.5}, {19, 7}});
  cairo_stroke(cr);
}

void chevronDown(cairo_t* cr) {
  pen(cr, 2);
  line(cr, {{6, 9}, {12, 15}, {18, 9}});
  cairo_stroke(cr);
}

void chevronRight(cairo_t* cr) {
  pen(cr, 2);
  line(cr, {{9, 6}, {15, 12}, {9, 18}});
  cairo_stroke(cr);
}

void search(cairo_t* cr) {
  pen(cr, 2);
  cairo_arc(cr, 10.5, 10.5, 6.5, 0, 2 * std::numbers::pi);
  cairo_stroke(cr);
  // The ring's outer edge crosses the diagonal at 10.5 + 7.5 x 0.707, about 15.8, so a handle from
  // 15.5 begins inside the ring's stroke and leaves no gap.
  line(cr, {{15.5, 15.5}, {20.5, 20.5}});
  cairo_stroke(cr);
}

void eye(cairo_t* cr) {
  pen(cr, 2);
  cairo_move_to(cr, 2.5, 12);
  cairo_curve_to(cr, 6, 5.5, 18, 5.5, 21.5, 12);
  cairo_curve_to(cr, 18, 18.5, 6, 18.5, 2.5, 12);
  cairo_close_path(cr);
  cairo_stroke(cr);
  cairo_arc(cr, 12, 12, 3, 0, 2 * std::numbers::pi);
  cairo_fill(cr);
}

void show(cairo_t* cr) {
  eye(cr);
}

// The eye struck through, with a clear margin along the stroke.
void hide(cairo_t* cr) {
  eye(cr);
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  pen(cr, 5);
  line(cr, {{4, 4}, {20, 20}});
  cairo_stroke(cr);
  // Brings back the normal operator; without it the next stroke would erase too.
  cairo_restore(cr);
  pen(cr, 2);
  line(cr, {{4, 4}, {20, 20}});
  cairo_stroke(cr);
}

// The media card's control: a triangle pointing forward, two upright bars.
void play(cairo_t* cr) {
  line(cr, {{8, 5.5}, {18.5, 12}, {8, 18.5}});
  cairo_close_path(cr);
  cairo_fill(cr);
}

void pause(cairo_t* cr) {
  cairo_rectangle(cr, 7, 6, 3.5, 12);
  cairo_rectangle(cr, 13.5, 6, 3.5, 12);
  cairo_fill(cr);
}

// --- Help marks: a coloured disc with a white sign. ---

void disc(cairo_t* cr, Rgb color) {
  setColor(cr, color);
  cairo_arc(cr, 12, 12, 11, 0, 2 * std::numbers::pi);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
}

void helpCheck(cairo_t* cr) {
  disc(cr, hex(0x057D27));
  pen(cr, 2.4);
  line(cr, {{7, 12.5}, {10.5, 16}, {17, 8.5}});
  cairo_stroke(cr);
}

void helpCross(cairo_t* cr) {
  disc(cr, hex(0xC32F2F));
  pen(cr, 2.4);
  line(cr, {{8, 8}, {16, 16}});
  line(cr, {{16, 8}, {8, 16}});
  cairo_stroke(cr);
}

// --- The maker's logo: a mark and a mono-line word-mark, in units where the
// letters' body is 8 high; (0, 0) is the top of the tallest letter. ---

constexpr double kBaseline = 14;
// The tallest letter's stem starts at 1 and letterP's ends at 18; half a stroke more at both ends
// makes 0 to 19.
constexpr double kLogoHeight = 19;
constexpr double kLetterGap = 2.5;
constexpr double kStroke = 2;

// Each letter strokes itself from x and returns its width.
using Letter = std::function<double(cairo_t*, double x)>;

// Letters expect pen and colour to be set already. The stem stands at x + 1, so a stroke 2 wide
// fills x to x + 2. The returned width is the advance before kLetterGap, not the exact extent of
// the ink.
double letterP(cairo_t* cr, double x) {
  line(cr, {{x + 1, kBaseline - 8}, {x + 1, kBaseline + 4}});
  cairo_stroke(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + 4.5, kBaseline - 4, 3.5, 0, 2 * std::numbers::pi);
  cairo_stroke(cr);
  return 8;
}

double letterR(cairo_t* cr, double x) {
  line(cr, {{x + 1, kBaseline - 8}, {x + 1, kBaseline}});
  cairo_stroke(cr);
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + 5, kBaseline - 4, 4, std::numbers::pi, 1.5 * std::numbers::pi);
  cairo_stroke(cr);
  return 6;
}

double letterA(cairo_t* cr, double x) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + 3.5, kBaseline - 4, 3.5, 0, 2 * std::numbers::pi);
  cairo_stroke(cr);
  line(cr, {{x + 7, kBaseline - 8}, {x + 7, kBaseline}});
  cairo_stroke(cr);
  return 8;
}

double letterL(cairo_t* cr, double x) {
  line(cr, {{x + 1, kBaseline - 13}, {x + 1, kBaseline}});
  cairo_stroke(cr);
  return 2;
}

double letterI(cairo_t* cr, double x) {
  line(cr, {{x + 1, kBaseline - 8}, {x + 1, kBaseline}});
  cairo_stroke(cr);
  cairo_arc(cr, x + 1, kBaseline - 11.5, 1.3, 0, 2 * std::numbers::pi);
  cairo_fill(cr);
  return 2;
}

double letterX(cairo_t* cr, double x) {
  line(cr, {{x, kBaseline - 8}, {x + 7, kBaseline}});
  line(cr, {{x + 7, kBaseline - 8}, {x, kBaseline}});
  cairo_stroke(cr);
  return 7;
}

// Both wordWidth and drawWord walk this list, so a change of letters keeps measure and drawing in
// step.
const std::vector<Letter>& word() {
  static const std::vector<Letter> letters{letterP, letterR, letterA, letterL, letterI, letterX};
  return letters;
}

// Sums the returned widths and the gaps between them: 8 + 6 + 8 + 2 + 2 + 7 is 33, and five gaps
// of 2.5 make it 45.5. The loop adds a gap after the last letter too, hence the subtraction.
double wordWidth() {
  // Measured by drawing on a surface that keeps nothing.
  cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr);
  cairo_t* cr = cairo_create(surface);
  double x = 0;
  for (const auto& letter : word()) x += letter(cr, x) + kLetterGap;
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return x - kLetterGap;
}

double drawWord(cairo_t* cr, double x) {
  pen(cr, kStroke);
  for (const auto& letter : word()) x += letter(cr, x) + kLetterGap;
  return x - kLetterGap;
}

constexpr double kMarkSide = 17;

// A rounded square with a round window off its centre.
void drawMark(cairo_t* cr, double x) {
  const double radius = 4;
  const double y = 1;
  cairo_new_sub_path(cr);
  // cairo_arc joins each corner to the one before with a straight line, which draws the sides;
  // closing the path adds the last.
  cairo_arc(cr, x + kMarkSide - radius, y + radius, radius, -std::numbers::pi / 2, 0);
  cairo_arc(cr, x + kMarkSide - radius, y + kMarkSide - radius, radius, 0, std::numbers::pi / 2);
  cairo_arc(cr, x + radius, y + kMarkSide - radius, radius, std::numbers::pi / 2, std::numbers::pi);
  cairo_arc(cr, x + radius, y + radius, radius, std::numbers::pi, 1.5 * std::numbers::pi);
  cairo_close_path(cr);
  // Without a new subpath, a line would run from the square to the window's circle.
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, x + 10.5, y + 6.5, 3, 0, -2 * std::numbers::pi);
  // Points in the window lie inside two outlines, an even number, so the fill leaves them
  // transparent.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(cr);
}

// The logo fitted into a canvas of `width` x `height` points and centred:
// the mark before the word, or the word alone.
std::function<void(cairo_t*)> logo(Rgb color, bool withMark, double width, double height) {
  // Captures by value, since the drawing runs after logo has returned, once for each scale.
  return [=](cairo_t* cr) {
    const double gap = 4;
    const double units = (withMark ? kMarkSide + gap : 0) + wordWidth() + kStroke;
    // The tighter side decides. With the mark the logo is 17 + 4 + 45.5 + 2 = 68.5 units wide; in
    // 84 x 24 points the width allows 1.23 and the height 24 / 21, about 1.14, so the height wins
    // and about 2.9 points remain left and right.
    const double scale = std::min(width / units, height / (kLogoHeight + kStroke));
    cairo_translate(cr, (width - units * scale) / 2,
                    (height - (kLogoHeight + kStroke) * scale) / 2);
    cairo_scale(cr, scale, scale);
    // In logo units, as it follows the scale: half a stroke of room at the left and top, for
    // strokes that reach past the letters' coordinates.
    cairo_translate(cr, kStroke / 2, kStroke / 2);
    setColor(cr, color);
    double x = 0;
    if (withMark) {
      drawMark(cr, x);
      x += kMarkSide + gap;
    }
    drawWord(cr, x);
  };
}

// Sizes are in points. draw is called once per scale, on a fresh context, so it must not depend on
// an earlier call.
struct Drawing {
  std::string name;
  double width;
  double height;
  std::function<void(cairo_t*)> draw;
};

bool write(const Drawing& drawing, const std::filesystem::path& folder) {
  for (int scale = 1; scale <= 3; ++scale) {
    const int width = static_cast<int>(std::lround(drawing.width * scale));
    const int height = static_cast<int>(std::lround(drawing.height * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // Lets the drawings keep to points: at scale 3, a 24-point icon fills 72 pixels.
    cairo_scale(cr, scale, scale);
    // The template icons set no colour of their own and rely on this black.
    cairo_set_source_rgb(cr, 0, 0, 0);
    drawing.draw(cr);
    cairo_surface_flush(surface);
    const std::string suffix = scale == 1 ? "" : "@" + std::to_string(scale) + "x";
    const auto file = folder / (drawing.name + suffix + ".png");
    // A cairo context keeps its first error, so one check after the drawing covers the calls made
    // on it, and a failed drawing is not written.
    const bool written = cairo_status(cr) == CAIRO_STATUS_SUCCESS &&
                         cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    if (!written) {
      std::fprintf(stderr, "cannot write %s\n", file.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

// Exits with 2 for wrong arguments and 1 at the first image that fails; images written before that
// stay. The folder must already exist, as nothing here creates it.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <resources folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const Rgb grey = hex(0x828893);
  const Rgb white = hex(0xFFFFFF);
  // A logo's canvas repeats its entry's size; if the two differ, the logo is no longer centred in
  // its image.
  const std::vector<Drawing> drawings{
      {"icon_checkmark", 24, 24, checkmark},
      {"icon_chevron_down", 24, 24, chevronDown},
      {"icon_chevron_right", 24, 24, chevronRight},
      {"icon_search", 24, 24, search},
      {"show", 24, 24, show},
      {"hide", 24, 24, hide},
      {"play_icon", 24, 24, play},
      {"pause_icon", 24, 24, pause},
      {"ulmora-help-check", 24, 24, helpCheck},
      {"ulmora-help-cross", 24, 24, helpCross},
      {"pralix-logo-grey", 84, 24, logo(grey, true, 84, 24)},
      {"pralix-logo-white", 84, 24, logo(white, true, 84, 24)},
      {"pralix-marketing-logo-grey", 64, 24, logo(grey, false, 64, 24)},
      {"pralix-marketing-logo-white", 64, 24, logo(white, false, 64, 24)},
      {"pralix-marketing-logo", 56, 16, logo(grey, true, 56, 16)},
  };
  for (const auto& drawing : drawings) {
    if (!write(drawing, folder)) return 1;
  }
  return 0;
}
