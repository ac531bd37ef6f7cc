/*
 * Checks that the text measurement cache saves calls without changing an answer. In most tests a
 * request goes through the cache to a measurer that records the call and passes it on to a
 * fixed-advance one; the recorded calls show what was a hit. Expected sizes are asked of that
 * inner measurer directly, so checking adds nothing to the count. The cache keeps what earlier
 * requests left in it, so the order of the requests is part of each test. One test compares with
 * Pango itself, and the last puts the cache into a view tree.
 */
#include "platform/ui/text/caching_text_measurer.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/basic_views.h"
#include "platform/ui/shape.h"
#include "platform/ui/stacks.h"
#include "platform/ui/tests/ui_test_support.h"
#include "platform/ui/text.h"
#include "platform/ui/text/fixed_advance_measurer.h"
#include "platform/ui/text/font_registration.h"
#include "platform/ui/text/pango_text_measurer.h"
#include "platform/ui/view_tree.h"
#include "platform/ui/virtual_clock.h"

namespace platform::ui {
namespace {

// Records what reaches the measurer behind the cache.
class CacheCountingMeasurer final : public TextMeasurer {
 public:
  struct Call {
    std::string text;
    std::optional<double> maxWidth;
  };
  TextMetrics measure(std::string_view text, const TextStyle& style,
                      std::optional<double> maxWidth) const override {
    // Makes its own copy of the text, as the view passed in need not outlive the call.
    calls.push_back({std::string(text), maxWidth});
    return inner.measure(text, style, maxWidth);
  }
  // Public so that a test can ask for the expected size without leaving a recorded call.
  FixedAdvanceMeasurer inner;
  // Mutable because `measure` is const and still has to record.
  mutable std::vector<Call> calls;
};

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The defaults describe the first request, so a row of the table names only what it changes. A row
// that does not set `measured` is expected to be answered without reaching the measurer behind.
struct Request {
  const char* what;
  std::string text = "Hello there";
  TextStyle style = {};
  std::optional<double> maxWidth = 100;
  // Whether it reaches the measurer behind the cache.
  bool measured = false;
};

// Lets a table row state a single changed property inside an initialiser. It takes a plain
// function pointer, so the lambdas passed to it cannot capture.
TextStyle styleWith(void (*change)(TextStyle&)) {
  TextStyle style;
  change(style);
  return style;
}

TEST(CachingTextMeasurer, MeasuresEachTextStyleAndWidthOnce) {
  auto counting = std::make_shared<CacheCountingMeasurer>();
  const CachingTextMeasurer cache(counting);
  // Each row is judged against what the rows before it left in the cache, so moving a row can
  // change whether it is a hit. Width 0, for instance, is a hit only because -5 was measured just
  // before it. The NaN size has to be caught before any lookup, since NaN does not equal itself
  // and would never be found again.
  const Request requests[] = {
      {.what = "first", .measured = true},
      {.what = "the same again"},
      {.what = "no width", .maxWidth = std::nullopt, .measured = true},
      {.what = "an infinite width is no width", .maxWidth = kInfinity},
      {.what = "a width the whole text fits in sets it as no width does", .maxWidth = 120},
      {.what = "another width", .maxWidth = 60, .measured = true},
      {.what = "a negative width", .maxWidth = -5, .measured = true},
      {.what = "zero width is the negative one", .maxWidth = 0},
      {.what = "another text", .text = "Hello", .measured = true},
      {.what = "size", .style = styleWith([](TextStyle& s) { s.size = 20; }), .measured = true},
      {.what = "family",
       .style = styleWith([](TextStyle& s) { s.family = "serif"; }),
       .measured = true},
      {.what = "weight",
       .style = styleWith([](TextStyle& s) { s.weight = FontWeight::bold; }),
       .measured = true},
      {.what = "italic",
       .style = styleWith([](TextStyle& s) { s.italic = true; }),
       .measured = true},
      {.what = "line limit",
       .style = styleWith([](TextStyle& s) { s.lineLimit = 1; }),
       .measured = true},
      {.what = "alignment",
       .style = styleWith([](TextStyle& s) { s.alignment = TextAlignment::center; }),
       .measured = true},
      {.what = "the first once more"},
      {.what = "empty text measures zero by itself", .text = ""},
      {.what = "no size measures zero by itself",
       .style = styleWith([](TextStyle& s) { s.size = std::nan(""); })},
  };
  // The running total of expected calls. A hit leaves it as it is, so an unwanted call shows up at
  // the row that caused it.
  std::size_t expectedCalls = 0;
  for (const auto& request : requests) {
    SCOPED_TRACE(request.what);
    const auto metrics = cache.measure(request.text, request.style, request.maxWidth);
    if (request.measured) ++expectedCalls;
    EXPECT_EQ(counting->calls.size(), expectedCalls);
    // A hit has to give the same metrics as measuring would, including those taken over from a
    // different width.
    EXPECT_EQ(metrics, counting->inner.measure(request.text, request.style, request.maxWidth));
  }
}

// At 20 points: "Hello there" is 110 wide on one line and 50 wide when it
// wraps at 100.
TEST(CachingTextMeasurer, AWidthThatCannotSetTheLinesDifferentlyReusesASize) {
  TextStyle style;
  style.size = 20;
  TextStyle limited = style;
  limited.lineLimit = 2;
  struct Case {
    const char* what;
    TextStyle style;
    // Asked in this order of one cache, so the first width decides what the later ones can reuse.
    std::vector<std::optional<double>> widths;
    std::size_t measured;
  };
  // Without a width the text is 110 wide, so 326, 294 and 110 cannot change it, but 109 forces a
  // wrap. Wrapped at 100 its widest line is 50, and widths from 50 to 100 give the same lines: 80
  // and 50 are reused, while 105 and 49 lie outside and are measured. The row with 200 first shows
  // that reuse does not run the other way, from a given width to none.
  const Case cases[] = {
      {"a stack's offers to a text that fits", style, {std::nullopt, 326, 294, 110}, 1},
      {"narrower than it is on one line", style, {std::nullopt, 109}, 2},
      {"between the widest line and the wrapping width", style, {100, 80, 50}, 1},
      {"wider than the wrapping width", style, {100, 105}, 2},
      {"narrower than the widest line", style, {100, 49}, 2},
      {"a width on one line says nothing about no width", style, {200, std::nullopt}, 2},
      {"a line limit measures every width", limited, {std::nullopt, 326, 294}, 3},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    // A new cache for each case, so no size is carried over from the case before.
    auto counting = std::make_shared<CacheCountingMeasurer>();
    const CachingTextMeasurer cache(counting);
    for (const auto width : test.widths) {
      EXPECT_EQ(cache.measure("Hello there", test.style, width),
                counting->inner.measure("Hello there", test.style, width));
    }
    EXPECT_EQ(counting->calls.size(), test.measured);
  }
}

// The reuse rests on how Pango breaks lines: every answer must be the one
// Pango gives for that width alone.
TEST(CachingTextMeasurer, ReusedSizesAreWhatPangoMeasures) {
  const auto pango = std::make_shared<PangoTextMeasurer>();
  // Chosen for what affects line breaking and widths: spaces at the ends, a word too long for
  // narrow widths, hard line breaks, tabs, right-to-left text, soft hyphens and ligatures.
  const char* const texts[] = {
      "Document 12: passport, identity card or residence permit",
      "Trailing spaces   ",
      "  leading and   inner   spaces",
      "Averyveryverylongwordwithoutanyspaces and more",
      "Two\nparagraphs of text that wrap",
      "Tab\tseparated\tcells in a row",
      "\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 text",
      "soft\u00adhy\u00adphen\u00adated words",
      "fi ffi AV To Wa kerning and ligatures",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // One cache for all widths of a text, so that later widths can be answered from sizes that
    // earlier ones left behind.
    const CachingTextMeasurer cache(pango);
    const TextStyle style = testing::dejaVuStyle(17);
    const double natural = pango->measure(text, style, std::nullopt).width;
    // These widths do not force the text to wrap: none, its natural width and slightly more.
    std::vector<std::optional<double>> widths{std::nullopt, natural, natural + 0.5};
    // Narrower and narrower, then within each wrapped size's range.
    for (double width = natural - 0.5; width > 10; width *= 0.8) {
      widths.push_back(width);
      // A size wrapped at `width` is reused down to its widest line, so both ends of that range
      // and the point half way between them are tried. The ends are where a wrong comparison would
      // show.
      const double widest = pango->measure(text, style, width).width;
      widths.push_back(widest);
      widths.push_back((widest + width) / 2);
    }
    for (const auto width : widths) {
      SCOPED_TRACE(width ? *width : -1);
      // Only the answers are compared, not the number of calls: this test is about whether reuse
      // is correct, not how often it happens.
      EXPECT_EQ(cache.measure(text, style, width), pango->measure(text, style, width));
    }
  }
}

TEST(CachingTextMeasurer, MeasuresAgainOnceAFontIsRegistered) {
  auto counting = std::make_shared<CacheCountingMeasurer>();
  const CachingTextMeasurer cache(counting);
  const TextStyle style;
  cache.measure("Hello", style, 100);
  // A refused file changes no font.
  ASSERT_TRUE(std::holds_alternative<FontRegistrationError>(
      registerApplicationFont("/nonexistent/font.ttf")));
  cache.measure("Hello", style, 100);
  // Still one call: the failed registration left the cached size usable.
  EXPECT_EQ(counting->calls.size(), 1U);

  // Needs this font file on the machine; without it the test stops here.
  ASSERT_TRUE(std::holds_alternative<RegisteredFont>(
      registerApplicationFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")));
  cache.measure("Hello", style, 100);
  cache.measure("Hello", style, 100);
  // The registration makes the first request measure again, and the second finds that new size:
  // one more call, not two.
  EXPECT_EQ(counting->calls.size(), 2U);
}

TEST(CachingTextMeasurer, ForgetsTheLeastRecentlyUsedBeyondItsLimits) {
  const TextStyle style;
  {
    auto counting = std::make_shared<CacheCountingMeasurer>();
    const CachingTextMeasurer cache(counting, {.entries = 2});
    // Using "a" again makes "b" the older of the two, so "c" takes the place of "b". The next "a"
    // is a hit, and "b" has to be measured once more.
    for (const char* text : {"a", "b", "a", "c", "a", "b"}) cache.measure(text, style, 100);
    // "c" pushed out "b", used less recently than "a".
    std::vector<std::string> measured;
    for (const auto& call : counting->calls) measured.push_back(call.text);
    EXPECT_EQ(measured, (std::vector<std::string>{"a", "b", "c", "b"}));
  }
  {
    auto counting = std::make_shared<CacheCountingMeasurer>();
    // With room for 100 entries only the 10 bytes of text count. Two texts of 6 bytes make 12, so
    // each pushes the other out, though a text asked for twice in a row is still a hit. The
    // 26-byte text exceeds the limit alone, so it is not kept and is measured both times.
    const CachingTextMeasurer cache(counting, {.entries = 100, .textBytes = 10});
    for (const char* text : {"aaaaaa", "bbbbbb", "bbbbbb", "aaaaaa", "a long text past the limit",
                             "a long text past the limit"}) {
      cache.measure(text, style, 100);
    }
    std::vector<std::string> measured;
    for (const auto& call : counting->calls) measured.push_back(call.text);
    EXPECT_EQ(measured,
              (std::vector<std::string>{"aaaaaa", "bbbbbb", "aaaaaa", "a long text past the limit",
                                        "a long text past the limit"}));
  }
}

// Only the first text varies; the other rows are the same on each call, so their sizes can be
// reused.
View documentRows(const std::string& first) {
  return VStack({Text(first),
                 HStack({Circle().fill(platform::Color::black).frame(24, 24),
                         Text("Passport, identity card or residence permit")}),
                 Text("Continue")});
}

TEST(CachingTextMeasurer, AScreenBuiltAgainMeasuresOnlyTheTextsThatChanged) {
  auto counting = std::make_shared<CacheCountingMeasurer>();
  ViewTree::Options options;
  options.size = {200, 400};
  options.measurer = std::make_shared<CachingTextMeasurer>(counting);
  options.clock = std::make_shared<VirtualClock>();
  auto tree = ViewTree::make(documentRows("Choose your document"), std::move(options));
  // Building the tree already lays it out, so the calls of the first frame are all recorded here.
  const auto firstFrame = counting->calls.size();
  ASSERT_GT(firstFrame, 0U);

  // New nodes, the same texts at the same widths.
  tree->setRoot(EmptyView());
  tree->update();
  tree->setRoot(documentRows("Choose your document"));
  tree->update();
  EXPECT_EQ(counting->calls.size(), firstFrame);

  tree->setRoot(documentRows("Choose a document"));
  tree->update();
  // Makes sure the changed text was measured at all; with no new call the loop below would have
  // nothing to check.
  ASSERT_GT(counting->calls.size(), firstFrame);
  // Starts at the first call made since the first frame. The changed text may be measured at
  // several widths, so the test checks which text was measured and not how often.
  for (std::size_t index = firstFrame; index < counting->calls.size(); ++index) {
    EXPECT_EQ(counting->calls[index].text, "Choose a document");
  }
}

}  // namespace
}  // namespace platform::ui
