// A page that comes under the pointer while the pointer rests, as a hand
// rests on the mouse after a click: its view shown again, an alert over it
// closed with a click, the screen over it popped with a click on the bar's
// back button. The next click, without a move, acts on the page, not on
// the kit's screen that lay there before.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/view_controller.h"
#include "platform/ui/input/window_elements.h"
#include "platform/window/tests/x_window_fixture.h"
#include "tests/support/row_name.h"

namespace platform::window::testing {
namespace {

using platform::testing::LoopbackServer;
using ui::controllers::AlertAction;
using ui::controllers::AlertController;
using ui::controllers::NavigationController;
using ui::controllers::ViewController;

class PageUnderStillPointer;

struct StillPointerRow {
  std::string name;
  // Brings the page, waiting behind something, under the pointer by a
  // click (or, with none, with the pointer resting where the page will
  // show); the page shows once it returns.
  std::function<void(PageUnderStillPointer&)> reveal;
  friend void PrintTo(const StillPointerRow& row, std::ostream* out) { *out << row.name; }
};

class PageUnderStillPointer : public XWindowFixture,
                              public ::testing::WithParamInterface<StillPointerRow> {
 public:
  // Over the whole window: wherever a click lands, it lands on the page.
  void openWithPage(const std::string& title) {
    screen = std::make_shared<ViewController>();
    holder =
        placeRecordingPage(server, "/green", greenPage, *screen, {0, 0, windowWidth, windowHeight});
    navigation = std::make_shared<NavigationController>();
    navigation->pushViewController(screen, false);
    ASSERT_NO_FATAL_FAILURE(open(navigation, title));
    loadAndWait(server.url("/green"));
    ASSERT_TRUE(waitFor([&] { return showsPageAt(rest); }));
  }

  // The page's view hidden; a click on the kit's screen there, then the
  // view shows.
  void showItsView() {
    holder->setHidden(true);
    ASSERT_TRUE(waitFor([&] { return !showsPageAt(rest); }));
    ASSERT_TRUE(clickThroughX(rest));
    holder->setHidden(false);
  }

  // An alert over the page; a click on its only action closes it.
  void closeAnAlertOverIt() {
    auto alert = std::make_shared<AlertController>("Leave?", std::nullopt);
    alert->addAction(std::make_shared<AlertAction>("Stay", AlertAction::Style::cancel));
    navigation->present(alert, false);
    ASSERT_TRUE(waitFor([&] { return desktop->isIdle() && !alert->transitionCoordinator(); }));
    const auto stay = elementFrame("Stay");
    ASSERT_TRUE(stay);
    rest = stay->center();
    ASSERT_TRUE(clickThroughX(rest));
  }

  // A screen pushed over the page's; a click on the bar's back button pops
  // it, the page sliding in under the pointer.
  void popTheScreenOverIt() {
    navigation->pushViewController(std::make_shared<ViewController>(), false);
    ASSERT_TRUE(waitFor([&] { return desktop->isIdle() && !showsPageAt(rest); }));
    const auto back = elementFrame("Back");
    ASSERT_TRUE(back);
    rest = back->center();
    ASSERT_TRUE(clickThroughX(rest));
  }

  // The window element labelled `label`, as laid out now.
  std::optional<ui::Rect> elementFrame(const std::string& label) {
    window->layoutIfNeeded();
    for (const auto& element : ui::windowElements(*window)) {
      if (element.label == label) return element.frame;
    }
    ADD_FAILURE() << "no element " << label;
    return std::nullopt;
  }

  LoopbackServer server;
  std::shared_ptr<ViewController> screen;
  std::shared_ptr<NavigationController> navigation;
  std::shared_ptr<ui::controllers::View> holder;
  ui::Point rest{windowWidth / 2.0, windowHeight / 2.0};
};

TEST_P(PageUnderStillPointer, OneClickWithoutAMoveActsOnThePage) {
  const auto& row = GetParam();
  ASSERT_NO_FATAL_FAILURE(openWithPage("still-pointer-page-" + row.name));
  ASSERT_NO_FATAL_FAILURE(row.reveal(*this));
  ASSERT_TRUE(waitFor([&] { return desktop->isIdle() && showsPageAt(rest); }))
      << "the page does not show where the pointer rests";
  ASSERT_TRUE(delegate->messages.empty());

  const auto kitEvents = pointerEvents().size();
  run({"xdotool", "click", "1"});
  // Either the page says it was clicked or the kit's screen took the click.
  ASSERT_TRUE(waitFor(
      [&] { return !delegate->messages.empty() || pointerEvents().size() > kitEvents + 1; }));
  // Whatever the page would have said of the click, it has had time to say.
  evaluate("1");
  EXPECT_EQ(delegate->messages.size(), 1u) << "the page did not take the click";
  EXPECT_EQ(pointerEvents().size(), kitEvents) << "the kit's screen under the page took it";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PageUnderStillPointer,
    ::testing::Values(
        StillPointerRow{"ItsViewShowsAgain", &PageUnderStillPointer::showItsView},
        StillPointerRow{"AnAlertOverItClosed", &PageUnderStillPointer::closeAnAlertOverIt},
        StillPointerRow{"TheScreenOverItPopped", &PageUnderStillPointer::popTheScreenOverIt}),
    kit::testing::RowName());

}  // namespace
}  // namespace platform::window::testing
