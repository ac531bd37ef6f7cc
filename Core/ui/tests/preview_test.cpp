// The preview screen: its two buttons, the banner over the media card, the
// content filling at least the visible height with the room left below the
// media, scrolling when taller, the header's focus for a screen reader and
// the first state kept per identity.

#include "Core/ui/screens/preview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Core/ui/tests/screen_test_support.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/accessibility_settings.h"
#include "platform/ui/containers.h"
#include "platform/ui/inspector.h"
#include "platform/ui/state.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"

namespace core {
namespace {

namespace ui = platform::ui;
using ui::testing::TestTree;

PralixButtonState previewButton(bool primary, std::string title, std::vector<std::string>* taps) {
  return PralixButtonState(primary, title, false, std::nullopt, true, [taps, title] {
    if (taps) taps->push_back(title);
  });
}

Preview::ViewState previewState(std::string title = "Check your photo",
                                std::vector<std::string>* taps = nullptr) {
  return Preview::ViewState(std::move(title), "Make sure every corner shows.", std::nullopt,
                            previewButton(true, "Upload", taps),
                            previewButton(false, "Retake", taps), std::nullopt);
}

Banner::ViewState glareBanner() {
  return Banner::ViewState{.title = std::nullopt,
                           .message = "Glare on the photo",
                           .style = Banner::Style::warning,
                           .iconAccessibilityLabel = std::nullopt,
                           .accessibilityIdentifier = "glare"};
}

TEST(Preview, HandsTheScaffoldTheSecondaryButtonFirstAndNoFooter) {
  std::vector<std::string> taps;
  TestTree tree{Preview(previewState("Check your photo", &taps))};
  ui::Inspector inspector(tree.tree);
  auto* secondary = inspector.find("secondary-button");
  auto* primary = inspector.find("primary-button");
  ASSERT_TRUE(secondary && primary);
  EXPECT_LT(secondary->frame().y, primary->frame().y);
  inspector.tap(*primary);
  inspector.tap(*secondary);
  EXPECT_EQ(taps, (std::vector<std::string>{"Upload", "Retake"}));
  EXPECT_EQ(inspector.findFirst("Footer"), nullptr);
}

TEST(Preview, WithoutBannerAndMediaLeavesTheRoomBelowTheText) {
  TestTree tree{Preview(previewState())};
  ui::Inspector inspector(tree.tree);
  EXPECT_EQ(inspector.findFirst("Banner"), nullptr);
  EXPECT_EQ(inspector.findFirst("MediaContainer"), nullptr);
  auto* scroll = inspector.findFirst("ScrollView");
  auto* title = inspector.find("title");
  auto* text = inspector.findFirst("PralixBody");
  ASSERT_TRUE(scroll && title && text);
  EXPECT_DOUBLE_EQ(title->frame().y, scroll->frame().y);
  EXPECT_DOUBLE_EQ(text->frame().y, title->frame().maxY() + 8);
  EXPECT_EQ(title->frame().x, 24);
}

TEST(Preview, StandsTheBannerOverTheMediaBothCentredUnderTheText) {
  auto state = previewState();
  state.bannerState = glareBanner();
  state.media = MediaContainer::MediaType::bodyImage(bandedTestPicture(200, 100), "Your photo");
  TestTree tree{Preview(state)};
  ui::Inspector inspector(tree.tree);
  auto* banner = inspector.findFirst("Banner");
  auto* media = inspector.findFirst("MediaContainer");
  auto* text = inspector.findFirst("PralixBody");
  ASSERT_TRUE(banner && media && text);
  EXPECT_DOUBLE_EQ(banner->frame().y, text->frame().maxY() + 8 + 16);
  EXPECT_DOUBLE_EQ(media->frame().y, banner->frame().maxY() + 8) << "the stack's default spacing";
  EXPECT_DOUBLE_EQ(banner->frame().midX(), 195);
  EXPECT_DOUBLE_EQ(media->frame().midX(), 195);
  const auto spoken = inspector.readingOrder();
  EXPECT_TRUE(std::any_of(spoken.begin(), spoken.end(),
                          [](const auto& element) { return element.label == "Your photo"; }));
}

TEST(Preview, FillsTheVisibleHeightAndScrollsWhenTaller) {
  for (const int paragraphs : {1, 60}) {
    SCOPED_TRACE(paragraphs);
    auto state = previewState();
    state.subtitle.clear();
    for (int i = 0; i < paragraphs; ++i) state.subtitle += "Make sure every corner shows.\n";
    TestTree tree{Preview(state)};
    ui::Inspector inspector(tree.tree);
    auto* scroll = inspector.findFirst("ScrollView");
    ASSERT_TRUE(scroll);
    const auto& impl = dynamic_cast<const ui::ScrollViewImpl&>(scroll->impl());
    EXPECT_EQ(impl.axis(), ui::Axis::vertical);
    EXPECT_TRUE(impl.showsIndicators());
    const auto content = ui::ScrollViewImpl::contentSize(*scroll);
    if (paragraphs == 1) {
      EXPECT_DOUBLE_EQ(content.height, scroll->frame().height) << "padded to the visible height";
    } else {
      EXPECT_GT(content.height, scroll->frame().height);
      const double before = inspector.find("title")->frame().y;
      inspector.scroll(*scroll, {0, 200});
      EXPECT_LT(inspector.find("title")->frame().y, before) << "it scrolls";
    }
  }
}

TEST(Preview, MovesTheScreenReaderToTheTitleOnlyWhileItRuns) {
  for (const bool running : {false, true}) {
    SCOPED_TRACE(running ? "running" : "not running");
    ui::AccessibilitySettings::shared().setScreenReaderRunning(running);
    TestTree tree{Preview(previewState())};
    // The focus moves on the main queue's next turn.
    bool turned = false;
    platform::mainQueue()->async([&turned] { turned = true; });
    ASSERT_TRUE(
        platform::MainQueue::runUntil([&turned] { return turned; }, std::chrono::seconds(5)));
    tree.tree->update();
    ui::Inspector inspector(tree.tree);
    const ui::Node* focus = tree.tree->accessibilityFocus();
    const ui::Node* title = inspector.find("title");
    bool onTheTitle = false;
    for (const ui::Node* node = title; node != nullptr; node = node->parent())
      onTheTitle = onTheTitle || (focus != nullptr && node == focus);
    EXPECT_EQ(onTheTitle, running);
    ui::AccessibilitySettings::shared().reset();
  }
}

TEST(Preview, KeepsItsFirstStateUntilItsIdentityChanges) {
  expectFirstTitleKeptPerIdentity(
      [](const std::string& title) { return ui::View(Preview(previewState(title))); });
}

}  // namespace
}  // namespace core
