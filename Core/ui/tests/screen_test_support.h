#pragma once
// What the kit's screen tests read off a laid-out scaffold, pictures of
// known size and colours, and the check that a screen keeps the state it
// first appeared with.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/main_queue.h"
#include "platform/ui/image.h"
#include "platform/ui/inspector.h"
#include "platform/ui/render/bitmap.h"
#include "platform/ui/state.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"

namespace core::screen_testing {

// The titles of the docked buttons, in the dock's order.
inline std::vector<std::string> dockedButtonTitles(platform::ui::Inspector& inspector) {
  std::vector<std::string> titles;
  auto* dock = inspector.findFirst("PralixButtonDock");
  if (dock == nullptr) return titles;
  for (auto* button : platform::ui::testing::findAll(*dock, "Button")) {
    auto* text = platform::ui::testing::findFirst(*button, "Text");
    titles.push_back(text ? platform::ui::textContent(*text) : "");
  }
  return titles;
}

// Lets a move of the reader's focus queued on appearing run, then the tree
// catch up.
inline void settleQueuedFocus(platform::ui::ViewTree& tree) {
  bool turned = false;
  platform::mainQueue()->async([&turned] { turned = true; });
  EXPECT_TRUE(platform::MainQueue::runUntil([&turned] { return turned; }, std::chrono::seconds(5)));
  tree.update();
}

// Whether the reader's focus rests on the element of `identifier` (on its
// node or on a view wrapped around it).
inline bool readerFocusIsOn(platform::ui::ViewTree& tree, const platform::ui::Inspector& inspector,
                            std::string_view identifier) {
  const auto* focus = tree.accessibilityFocus();
  const auto element = inspector.element(identifier);
  if (focus == nullptr || !element) return false;
  for (const auto* node = element->node; node != nullptr; node = node->parent()) {
    if (node == focus) return true;
  }
  return false;
}

}  // namespace core::screen_testing

namespace core {

// An opaque picture of three horizontal bands (blue, green, red from the
// top), so that a painting shows which part of it was drawn where.
inline platform::ui::Image bandedTestPicture(int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    const int band = y * 3 / height;
    for (int x = 0; x < width; ++x) {
      auto* pixel = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
      // Blue, green, red, alpha.
      pixel[0] = band == 0 ? 0xc0 : 0x30;
      pixel[1] = band == 1 ? 0xb0 : 0x40;
      pixel[2] = band == 2 ? 0xd0 : 0x50;
      pixel[3] = 0xff;
    }
  }
  return platform::ui::Image::bitmap(*platform::ui::Bitmap::fromPixels(
      width, height, static_cast<std::size_t>(width) * 4, pixels));
}

// Hands the screen a state made from its parent's title on every
// evaluation, under an identity the test changes.
struct TitledScreenHost {
  std::function<platform::ui::View(const std::string& title)> screen;
  std::optional<platform::ui::State<std::string>>* title;
  std::optional<platform::ui::State<int>>* identity;

  platform::ui::View body() const {
    auto current = platform::ui::useState<std::string>("First");
    auto id = platform::ui::useState(0);
    *title = current;
    *identity = id;
    return screen(current.get()).id(id.get());
  }
};

// A new title reaches a screen (whose header is identified "title") only
// with a new identity.
inline void expectFirstTitleKeptPerIdentity(
    std::function<platform::ui::View(const std::string& title)> screen) {
  namespace ui = platform::ui;
  std::optional<ui::State<std::string>> title;
  std::optional<ui::State<int>> identity;
  ui::testing::TestTree tree(TitledScreenHost{std::move(screen), &title, &identity});
  ui::Inspector inspector(tree.tree);
  const auto shown = [&] {
    return ui::textContent(*ui::testing::findFirst(*inspector.find("title"), "Text"));
  };
  ASSERT_EQ(shown(), "First");
  title->set("Second");
  tree.tree->update();
  EXPECT_EQ(shown(), "First");
  identity->set(1);
  tree.tree->update();
  EXPECT_EQ(shown(), "Second");
}

}  // namespace core
