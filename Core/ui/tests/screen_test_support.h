#pragma once
// What the kit's screen tests read off a laid-out scaffold.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/dispatch/main_queue.h"

#include "platform/ui/inspector.h"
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
