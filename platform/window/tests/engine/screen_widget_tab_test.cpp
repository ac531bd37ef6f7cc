// The kit's screen as a widget in a host's own window beside the host's own
// buttons, the keyboard alone through the X server a key at a time: Tab and
// Shift+Tab go through the kit's controls (and its page) and on to the
// host's widgets after and before it, as the toolkit's focus chain goes
// through a window, past the window's last widget round to its first; Tab
// from the host's widget comes back into the kit at its first control,
// Shift+Tab at its last stop (the page's last element when a page shows).
// Only one thing has the keyboard at a time.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/navigation_item.h"
#include "platform/ui/controllers/view_controller.h"
#include "platform/ui/input/keyboard_focus.h"
#include "platform/ui/input/window_elements.h"
#include "platform/window/screen_widget.h"
#include "platform/window/tests/x_window_fixture.h"
#include "tests/support/row_name.h"

namespace platform::window::testing {
namespace {

struct ChainRow {
  std::string name;
  // The host's own buttons before and after the kit's screen.
  bool before;
  bool after;
  // A page on the kit's screen, after its two controls.
  bool page;
  // Where the keyboard is after each Tab from the host's first button
  // (given the focus by the host), then after each Shift+Tab from there.
  // The page's first control took the keyboard as the page showed: Tab
  // comes back to it, as a browser returns to the element a page had
  // focused; once the keyboard left the page past its end, Tab enters it
  // at the page itself.
  std::vector<std::string> tabs;
  std::vector<std::string> shiftTabs;
};

void PrintTo(const ChainRow& row, std::ostream* os) {
  *os << row.name;
}

const std::vector<ChainRow> chainRows{
    {"BetweenTheHostsButtons",
     true,
     true,
     false,
     {"One", "Two", "After", "Before", "One", "Two", "After", "Before", "One", "Two"},
     {"One", "Before", "After", "Two", "One", "Before", "After", "Two", "One", "Before"}},
    {"AboveTheHostsButton",
     false,
     true,
     false,
     {"One", "Two", "After", "One", "Two", "After"},
     {"Two", "One", "After", "Two", "One", "After"}},
    {"WithAPageBetweenTheHostsButtons",
     true,
     true,
     true,
     {"One", "Two", "a", "b", "After", "Before", "One", "Two", "page", "a", "b", "After"},
     {"b", "a", "Two", "One", "Before", "After", "b", "a", "Two", "One"}}};

constexpr const char* twoButtonPage =
    "<body><button id='a'>A</button><button id='b'>B</button></body>";

class ScreenWidgetFocusChain : public XWindowFixture,
                               public ::testing::WithParamInterface<ChainRow> {
 protected:
  void TearDown() override {
    if (host != nullptr) gtk_window_destroy(GTK_WINDOW(host));
    XWindowFixture::TearDown();
  }

  // The host's window: its buttons around the kit's screen, which shows a
  // bar with the controls One and Two (and the page under it).
  void openHost(const ChainRow& row) {
    auto screen = std::make_shared<ui::controllers::ViewController>();
    screen->navigationItem().setLeftBarButtonItem(
        std::make_shared<ui::controllers::BarButtonItem>("One", std::nullopt, [] {}));
    screen->navigationItem().setRightBarButtonItem(
        std::make_shared<ui::controllers::BarButtonItem>("Two", std::nullopt, [] {}));
    if (row.page) placeRecordingPage(server, "/page", twoButtonPage, *screen, {20, 100, 200, 150});
    auto navigation = std::make_shared<ui::controllers::NavigationController>();
    navigation->pushViewController(screen, false);
    window->setRootViewController(navigation);

    ASSERT_TRUE(gtk_init_check());
    host = gtk_window_new();
    gtk_window_set_title(GTK_WINDOW(host), "screen-widget-chain");
    gtk_window_set_default_size(GTK_WINDOW(host), windowWidth, windowHeight);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    if (row.before) {
      before = gtk_button_new_with_label("Before");
      gtk_box_append(GTK_BOX(box), before);
    }
    GtkWidget* kit = screenWidget(window);
    gtk_widget_set_vexpand(kit, TRUE);
    gtk_box_append(GTK_BOX(box), kit);
    if (row.after) {
      after = gtk_button_new_with_label("After");
      gtk_box_append(GTK_BOX(box), after);
    }
    gtk_window_set_child(GTK_WINDOW(host), box);
    // The host's first button has the focus as the window shows; the kit's
    // first screen takes it as it shows (the page's first control, as the
    // page shows), which is what the test waits on.
    GtkWidget* first = before != nullptr ? before : after;
    gtk_window_set_focus(GTK_WINDOW(host), first);
    gtk_window_present(GTK_WINDOW(host));
    if (row.page) loadAndWait(server.url("/page"));
    ASSERT_NO_FATAL_FAILURE(findXWindow("screen-widget-chain"));
    run({"xdotool", "windowfocus", "--sync", xid});
    ASSERT_TRUE(waitFor([&] {
      GtkWidget* focus = gtk_root_get_focus(GTK_ROOT(host));
      return focus != nullptr && gtk_widget_is_ancestor(focus, kit) && window->isKeyWindow();
    })) << "the kit's screen did not take the keyboard";
    if (row.page) {
      ASSERT_TRUE(reaches("a")) << focused();
    }
    // The host gives its first button the keyboard again.
    ASSERT_TRUE(gtk_widget_grab_focus(first));
    ASSERT_TRUE(reaches(first == before ? "Before" : "After")) << focused();
  }

  // What has the keyboard: the host's button's label, a kit control's, a
  // page element's id or "page" for the page itself; empty: nothing.
  // Two at once are joined with "+".
  std::string focused() {
    std::vector<std::string> holders;
    GtkWidget* focus = gtk_root_get_focus(GTK_ROOT(host));
    if (focus != nullptr && focus == before) holders.emplace_back("Before");
    if (focus != nullptr && focus == after) holders.emplace_back("After");
    if (const auto element = ui::keyboardFocusedElement(*window)) holders.push_back(element->label);
    if (GetParam().page) {
      if (auto onPage = pageFocus(); !onPage.empty()) holders.push_back(std::move(onPage));
    }
    std::string joined;
    for (const auto& holder : holders) joined += (joined.empty() ? "" : "+") + holder;
    return joined;
  }

  // Waits until the keyboard is on `stop`; with a page, each answer asked
  // of it after the last came (the guard only ends a hang).
  bool reaches(const std::string& stop) {
    if (!GetParam().page) return waitFor([&] { return focused() == stop; });
    const auto guard = std::chrono::steady_clock::now() + platform::testing::webTestGuard;
    while (focused() != stop) {
      if (std::chrono::steady_clock::now() > guard) return false;
    }
    return true;
  }

  void walk(const std::string& key, const std::vector<std::string>& stops) {
    for (std::size_t i = 0; i < stops.size(); ++i) {
      keysThroughX({key});
      ASSERT_TRUE(reaches(stops[i])) << key << " " << i + 1 << ": on \"" << focused()
                                     << "\" instead of \"" << stops[i] << "\"";
      if (stops[i] == "One" || stops[i] == "Two") {
        EXPECT_TRUE(ui::keyboardFocusShows(*window)) << key << " " << i + 1 << ": no ring";
      }
    }
  }

  platform::testing::LoopbackServer server;
  GtkWidget* host = nullptr;
  GtkWidget* before = nullptr;
  GtkWidget* after = nullptr;
};

TEST_P(ScreenWidgetFocusChain, TabAndShiftTabGoOnToTheHostsWidgetsAndBackIntoTheKit) {
  const auto& row = GetParam();
  ASSERT_NO_FATAL_FAILURE(openHost(row));
  ASSERT_NO_FATAL_FAILURE(walk("Tab", row.tabs));
  ASSERT_NO_FATAL_FAILURE(walk("shift+Tab", row.shiftTabs));
}

INSTANTIATE_TEST_SUITE_P(Layouts, ScreenWidgetFocusChain, ::testing::ValuesIn(chainRows),
                         kit::testing::RowName());

}  // namespace
}  // namespace platform::window::testing
