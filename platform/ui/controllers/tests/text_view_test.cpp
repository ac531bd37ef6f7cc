// The text view: its size at a width and the taps on its links.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/controllers/text_view.h"
#include "platform/ui/open_url_action.h"

namespace platform::ui::controllers::testing {
namespace {

// Measures attributed texts in a text view and taps their runs to see who is asked and what is
// opened. The fixture replaces the URL launcher with one that records, and the delegate records
// each question put to it, so a test can compare the two lists. A tap names a run by its index; a
// linked run goes to the delegate first, if there is one, and reaches the launcher only when the
// answer is true.
TextRun run(std::string text, double size = 20, std::optional<std::string> link = std::nullopt) {
  TextRun made;
  made.text = std::move(text);
  made.font.size = size;
  made.link = std::move(link);
  return made;
}

// Gives whatever answer holds at the moment of the tap, so a test can change it between taps; it
// refuses until told otherwise. The two lists grow together, so one index describes one question
// in both.
class AskedDelegate final : public TextViewDelegate {
 public:
  bool answer = false;
  std::vector<std::string> urls;
  std::vector<TextRange> ranges;
  bool shouldInteractWithURL(TextView& /*view*/, const std::string& url, TextRange range,
                             TextItemInteraction interaction) override {
    EXPECT_EQ(interaction, TextItemInteraction::invokeDefaultAction);
    urls.push_back(url);
    ranges.push_back(range);
    return answer;
  }
};

class TextViews : public ControllerTest {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    // setURLLauncher hands back the launcher it replaces, which is kept for TearDown. The lambda
    // captures this and must not stay installed longer than the fixture lives.
    previousLauncher_ = setURLLauncher([this](const std::string& url) {
      launched.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    setURLLauncher(previousLauncher_);
    ControllerTest::TearDown();
  }

  std::vector<std::string> launched;
  std::shared_ptr<TextView> bare() {
    auto view = std::make_shared<TextView>();
    view->setTextContainerInset({});
    view->setLineFragmentPadding(0);
    return view;
  }

 private:
  std::function<bool(const std::string&)> previousLauncher_;
};

// With the fixed-advance measurer each character at 20 points is 10 wide and
// a line 24 tall.
TEST_F(TextViews, TheSizeThatFitsWrapsAtTheWidthLessInsetsAndPadding) {
  auto view = bare();
  view->setAttributedText({{run("Hello world")}});
  // Eleven characters take 110, so one line fits and the offered width of 300 comes back, not the
  // text's own. At 60 only six characters fit, which makes two lines, 48 tall. An infinite width
  // cannot be handed back, so there the text's 110 is the answer.
  EXPECT_EQ(view->sizeThatFits({300, 1000}), (Size{300, 24}));
  EXPECT_EQ(view->sizeThatFits({60, 1000}), (Size{60, 48}));
  EXPECT_EQ(view->sizeThatFits({INFINITY, INFINITY}), (Size{110, 24}));

  auto padded = std::make_shared<TextView>();  // insets 8 above and below, padding 5 each side
  padded->setAttributedText({{run("Hello world")}});
  // 120 less 5 on each side leaves exactly 110, so the text stays on one line: 24 + 16 = 40. One
  // point less forces the wrap: 48 + 16 = 64.
  EXPECT_EQ(padded->sizeThatFits({120, 1000}), (Size{120, 40}));
  EXPECT_EQ(padded->sizeThatFits({119, 1000}), (Size{119, 64}));

  // Runs of several sizes measure in the largest.
  view->setAttributedText({{run("Hello ", 10), run("world", 20)}});
  EXPECT_EQ(view->sizeThatFits({300, 1000}), (Size{300, 24}));
  EXPECT_EQ(view->attributedText().string(), "Hello world");
}

TEST_F(TextViews, AViewThatDoesNotScrollSizesItselfToItsText) {
  auto view = bare();
  view->setFrame({0, 0, 60, 10});
  view->setAttributedText({{run("Hello world")}});
  EXPECT_EQ(view->intrinsicContentSize(), std::nullopt);
  view->setScrollEnabled(false);
  view->setEditable(false);
  EXPECT_FALSE(view->isEditable());
  // Measured at the frame's width of 60; the frame's height of 10 plays no part.
  EXPECT_EQ(view->intrinsicContentSize(), (Size{60, 48}));
}

TEST_F(TextViews, ATappedLinkAsksTheDelegateWhichMayKeepTheViewFromOpeningIt) {
  auto view = bare();
  view->setAttributedText({{run("See "), run("terms", 20, "https://example.com/terms"),
                            run(" and "), run("privacy", 20, "https://example.com/privacy")}});
  auto delegate = std::make_shared<AskedDelegate>();
  view->setDelegate(delegate);

  // True says that the run is a link, not that it was opened: the delegate refuses here and
  // nothing is launched.
  EXPECT_TRUE(view->tapLink(1));
  EXPECT_TRUE(launched.empty());
  delegate->answer = true;
  EXPECT_TRUE(view->tapLink(3));
  EXPECT_EQ(launched, (std::vector<std::string>{"https://example.com/privacy"}));
  EXPECT_EQ(delegate->urls,
            (std::vector<std::string>{"https://example.com/terms", "https://example.com/privacy"}));
  // Ranges are start and length in the joined string, not in the run: "See " puts the first link
  // at 4, and 4 + 5 + 5 puts the second at 14.
  EXPECT_EQ(delegate->ranges, (std::vector<TextRange>{{4, 5}, {14, 7}}));

  // Plain text and runs past the end are no links.
  EXPECT_FALSE(view->tapLink(0));
  EXPECT_FALSE(view->tapLink(4));
  EXPECT_EQ(delegate->urls.size(), 2u);

  // A delegate that is gone counts as none: the link opens.
  delegate.reset();
  EXPECT_TRUE(view->tapLink(1));
  EXPECT_EQ(launched.back(), "https://example.com/terms");
}

}  // namespace
}  // namespace platform::ui::controllers::testing
