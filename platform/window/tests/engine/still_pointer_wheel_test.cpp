// The kit's scrolling screens under the X server's wheel with the pointer
// held still over them, as a hand resting on the mouse: each notch scrolls
// the view under the pointer until its end, down and back up, whatever
// part of the content passes under the pointer meanwhile (a row, the gap
// between two, a text's margin). A list's rows are made as they come into
// sight, so its length is known only as it scrolls.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Core/ui/components/pralix_button_state.h"
#include "Core/ui/components/pralix_icon.h"
#include "Core/ui/components/search_bar.h"
#include "Core/ui/presentation/bottom_sheet_view_controller.h"
#include "Core/ui/screens/selection.h"
#include "Core/ui/screens/status.h"
#include "design-tokens/tokens_theme.h"
#include "platform/ui/containers.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/inspector.h"
#include "platform/ui/state.h"
#include "platform/ui/text.h"
#include "platform/window/tests/x_window_fixture.h"
#include "tests/support/rect_within.h"

namespace platform::window::testing {
namespace {

using kit::testing::within;

constexpr int kRows = 30;

std::string rowIdentifier(int row) {
  return "row-" + std::to_string(row);
}

// A searchable list as the kit's flows build one, longer than any window:
// the search bar pinned over the rows.
struct LongList {
  ui::View body() const {
    auto query = ui::useState(std::string());
    std::vector<core::SelectionOption::ViewState> rows;
    for (int row = 0; row < kRows; ++row) {
      rows.emplace_back(std::nullopt, "Country " + std::to_string(row + 1), std::nullopt,
                        std::nullopt, false, false, std::nullopt, rowIdentifier(row));
    }
    std::vector<core::SelectionListState> sections;
    sections.emplace_back("Countries", std::move(rows));
    return core::Selection(
        core::SelectionViewState("Where was your document issued?", std::nullopt,
                                 std::move(sections), std::nullopt, std::nullopt, std::nullopt),
        std::nullopt, false, false,
        [&] { return ui::View(core::SearchBar("Search countries", query.binding(), "Clear")); },
        [](int, int) {});
  }
};

struct WindowSize {
  int width;
  int height;
};

class StillPointerWheel : public XWindowFixture, public ::testing::WithParamInterface<WindowSize> {
 protected:
  // The first scroll view of the hosted tree and its frame in the window.
  static std::pair<ui::Node*, ui::Rect> scrollView(ui::controllers::HostingController& hosted) {
    ui::Node* scroll = ui::Inspector(hosted.tree()).findFirst("ScrollView");
    return {scroll, scroll ? frameInWindow(hosted, *scroll) : ui::Rect{}};
  }
};

TEST_P(StillPointerWheel, AListLongerThanItsViewReachesItsLastRowAndItsFirst) {
  const auto [width, height] = GetParam();
  auto hosted = std::make_shared<ui::controllers::HostingController>(LongList{});
  ASSERT_NO_FATAL_FAILURE(open(hosted, "wheel-list", width, height));
  window->layoutIfNeeded();
  const auto [scroll, frame] = scrollView(*hosted);
  ASSERT_NE(scroll, nullptr);
  const auto row = [&](int index) {
    window->layoutIfNeeded();
    return frameInWindow(*hosted, rowIdentifier(index));
  };
  EXPECT_TRUE(within(row(0), frame));

  ASSERT_NO_FATAL_FAILURE(wheelToTheEndAndBack(*scroll, frame.center(), [&] {
    EXPECT_TRUE(within(row(kRows - 1), frame)) << "the last row is out of reach";
  }));
  EXPECT_TRUE(within(row(0), frame)) << "the first row is out of reach";
}

TEST_P(StillPointerWheel, TheStatusSheetsTextReachesItsEndAndItsStart) {
  const auto [width, height] = GetParam();
  std::string body;
  for (int sentence = 1; sentence <= 40; ++sentence) {
    body += "Sentence " + std::to_string(sentence) + " of what the sheet has to say. ";
  }
  const core::Status::ViewState state(
      "All set", body,
      core::PralixIcon::ViewState(core::PralixIcon::Style::neutral,
                                  core::PralixIcon::AnimatedCheckmark{}, std::nullopt),
      std::nullopt, std::nullopt,
      core::PralixButtonState(true, "Done", false, std::nullopt, true, [] {}), std::nullopt, false);
  auto sheet = std::make_shared<core::BottomSheetViewController>(
      core::Status(state), false, tokenry::TokensTheme(), [](core::BottomSheetDismissMethod) {});
  auto presenter = std::make_shared<ui::controllers::ViewController>();
  ASSERT_NO_FATAL_FAILURE(open(presenter, "wheel-sheet", width, height));
  presenter->present(sheet, false);
  ASSERT_TRUE(waitFor([&] { return desktop->isIdle() && !sheet->transitionCoordinator(); }));
  window->layoutIfNeeded();
  auto& hosted = *sheet->hostingController;
  const auto [scroll, frame] = scrollView(hosted);
  ASSERT_NE(scroll, nullptr);
  const auto text = [&] {
    window->layoutIfNeeded();
    for (auto* node : ui::Inspector(hosted.tree()).findAll("Text")) {
      if (ui::textContent(*node) == body) return frameInWindow(hosted, *node);
    }
    ADD_FAILURE() << "no body text";
    return ui::Rect{};
  };
  EXPECT_GT(text().maxY(), frame.maxY());

  // Over the text, and beside it in the sheet's margin.
  const std::pair<const char*, ui::Point> rests[] = {
      {"over the text", frame.center()}, {"in the margin", {frame.x + 2, frame.center().y}}};
  for (const auto& [where, rest] : rests) {
    SCOPED_TRACE(where);
    ASSERT_NO_FATAL_FAILURE(wheelToTheEndAndBack(*scroll, rest, [&] {
      EXPECT_LE(text().maxY(), frame.maxY()) << "the text's end is out of reach";
    }));
    EXPECT_GE(text().y, frame.y) << "the text's start is out of reach";
  }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, StillPointerWheel,
                         ::testing::Values(WindowSize{360, 640}, WindowSize{430, 860}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace platform::window::testing
