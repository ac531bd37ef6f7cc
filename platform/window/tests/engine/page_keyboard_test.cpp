// The keyboard alone on a page in the window, through the X server a key at
// a time: Tab and Shift+Tab go through the kit's controls and the page's
// (Tab enters at the page itself, Shift+Tab at its last element, as a
// browser enters a page going back) and round again, past
// either end of the page as often as a person presses; something shows the
// focus after every key, and Return acts on the page's button.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/navigation_item.h"
#include "platform/ui/controllers/view_controller.h"
#include "platform/ui/input/window_elements.h"
#include "platform/window/tests/frozen_clock_display.h"
#include "platform/window/tests/x_window_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/row_name.h"

namespace platform::window::testing {
namespace {

using platform::testing::LoopbackServer;

// Two buttons; the page rings what has the keyboard, itself included when
// none of its elements has it, and says which button acted.
constexpr const char* twoButtonPage = R"(<!doctype html>
<html><head><style>
  html, body { margin: 0; height: 100%; background: #fff; }
  button { position: absolute; left: 30px; width: 120px; height: 40px; border: 0;
           background: #ddd; }
  #a { top: 40px; } #b { top: 120px; }
  button:focus-visible { outline: 3px solid #0000ff; outline-offset: 3px; }
  :root.page-focus body { box-shadow: inset 0 0 0 4px #0000ff; }
</style></head><body>
<button id="a">A</button><button id="b">B</button>
<script>
  const show = () => document.documentElement.classList.toggle("page-focus",
      document.hasFocus() && document.activeElement === document.body);
  for (const type of ["focus", "blur"]) window.addEventListener(type, show);
  for (const type of ["focusin", "focusout"]) document.addEventListener(type, show);
  for (const id of ["a", "b"]) {
    document.getElementById(id).addEventListener("click",
        () => window.webkit.messageHandlers.recorder.postMessage(id));
  }
</script></body></html>)";

constexpr ui::Pixel pageRing{0, 0, 255, 255};
constexpr ui::Pixel barTint{204, 26, 128, 255};

struct PageKeysRow {
  std::string name;
  // Whether the bar offers the kit's Close item.
  bool closeItem;
  // Where the keyboard is after each of ten Tabs from the page's first
  // control, then of the Shift+Tabs that bring it back there (a second
  // round walks the same stops).
  std::vector<std::string> tabs;
  std::vector<std::string> shiftTabs;
};

const std::vector<PageKeysRow> pageKeysRows{
    {"WithTheKitsCloseItem",
     true,
     {"b", "Close", "page", "a", "b", "Close", "page", "a", "b", "Close"},
     {"b", "a", "Close", "b", "a", "Close", "b", "a", "Close", "b", "a"}},
    {"WithNothingElseToFocus",
     false,
     {"b", "page", "a", "b", "page", "a", "b", "page", "a", "b"},
     {"a", "page", "b", "a", "page", "b", "a", "page", "b", "a"}}};

// A screen under a bar, with or without a close item, and the page on a
// rectangle of it.
class PageKeyboardTest : public XWindowFixture, public ::testing::WithParamInterface<PageKeysRow> {
 protected:
  void openWithPage(bool closeItem, const std::string& title) {
    auto screen = std::make_shared<ui::controllers::ViewController>();
    const auto holder =
        placeRecordingPage(server, "/page", twoButtonPage, *screen, {20, 120, 280, 300});
    if (closeItem) {
      auto close = std::make_shared<ui::controllers::BarButtonItem>("Close", std::nullopt, [] {});
      close->setClosesScreen(true);
      screen->navigationItem().setRightBarButtonItem(close);
    }
    auto navigation = std::make_shared<ui::controllers::NavigationController>();
    navigation->navigationBar().setTintColor(platform::Color{0.8, 0.1, 0.5, 1}.uiColor());
    navigation->pushViewController(screen, false);
    ASSERT_NO_FATAL_FAILURE(open(navigation, title));
    loadAndWait(server.url("/page"));
    window->layoutIfNeeded();
    page = holder->convert(holder->bounds(), window.get());
    ASSERT_TRUE(waitFor([&] { return showsAt({page.x + 10, page.y + 10}, {255, 255, 255, 255}); }));
    ASSERT_TRUE(focusThroughX());
    ASSERT_TRUE(waitFor([&] { return desktop->isIdle(); }));
  }

  // What has the keyboard: a kit element's label, "page" for the page
  // itself, a page element's id; empty: nothing.
  std::string focused() {
    // Asked of the page first, which lets the window take the keys meanwhile.
    const auto onPage = pageFocus();
    if (const auto element = ui::keyboardFocusedElement(*window)) return element->label;
    return onPage;
  }

  // Waits until the keyboard is on `stop`, each answer asked for after the
  // last came (the guard only ends a hang).
  bool reaches(const std::string& stop) {
    const auto guard = std::chrono::steady_clock::now() + platform::testing::webTestGuard;
    while (focused() != stop) {
      if (std::chrono::steady_clock::now() > guard) return false;
    }
    return true;
  }

  // Where the ring of `stop` lies: beside a kit element or a page button,
  // inside the page's edge for the page itself.
  ui::Point ringOf(const std::string& stop) {
    if (stop == "page") return {page.x + 2, page.midY()};
    if (stop == "a" || stop == "b") {
      return {page.x + 30 - 4.5, page.y + (stop == "a" ? 60 : 140)};
    }
    for (const auto& element : ui::windowElements(*window)) {
      if (element.label == stop) return {element.frame.x - 3, element.frame.midY()};
    }
    ADD_FAILURE() << "no element " << stop;
    return {};
  }

  // Presses each key and waits until the keyboard is on the next stop and
  // the window shows its ring.
  void walk(const std::string& key, const std::vector<std::string>& stops) {
    for (std::size_t i = 0; i < stops.size(); ++i) {
      const auto& stop = stops[i];
      keysThroughX({key});
      ASSERT_TRUE(reaches(stop)) << key << " " << i + 1 << ": on \"" << focused()
                                 << "\" instead of \"" << stop << "\"";
      const auto ink = stop == "Close" ? barTint : pageRing;
      ASSERT_TRUE(waitFor([&] { return showsAt(ringOf(stop), ink, 40); }))
          << key << " " << i + 1 << ": no ring shows around " << stop;
    }
  }

  LoopbackServer server;
  ui::Rect page;
};

// With the kit's Close item the keyboard goes through it and the page and
// round; without, round the page alone. Return then acts on the button that
// has the keyboard.
TEST_P(PageKeyboardTest, TabAndShiftTabGoRoundAndSomethingShowsTheFocusAfterEachKey) {
  const auto& row = GetParam();
  openWithPage(row.closeItem, "page-keys-" + row.name);
  ASSERT_NO_FATAL_FAILURE(walk("Tab", row.tabs));
  ASSERT_NO_FATAL_FAILURE(walk("shift+Tab", row.shiftTabs));
  keysThroughX({"Return"});
  ASSERT_TRUE(waitFor([&] { return !delegate->messages.empty(); }));
  EXPECT_EQ(delegate->messages.front().body, ScriptValue(row.shiftTabs.back()));
}

// The same while the main loop never rests (an idle source always ready,
// as beside an animation on a busy machine): the keyboard still goes round
// into the page past either end.
class PageKeyboardBusyLoop : public PageKeyboardTest {
 protected:
  void SetUp() override {
    PageKeyboardTest::SetUp();
    busy = g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr,
        nullptr);
  }

  void TearDown() override {
    g_source_remove(busy);
    PageKeyboardTest::TearDown();
  }

  guint busy = 0;
};

TEST_P(PageKeyboardBusyLoop, TabAndShiftTabGoRoundWhileTheMainLoopNeverRests) {
  const auto& row = GetParam();
  openWithPage(row.closeItem, "page-keys-busy-" + row.name);
  ASSERT_NO_FATAL_FAILURE(walk("Tab", row.tabs));
  ASSERT_NO_FATAL_FAILURE(walk("shift+Tab", row.shiftTabs));
}

// The same with every key stamped with the time 0 by the X server, as
// some virtual keyboards send them: no key is taken for the one the engine
// hands back, however many go past the page's ends. The frozen server must
// be the process's display, so it starts before anything opens one: where
// a display is open already (cases ran before in this process), the case
// runs again in a process of its own, and its verdict is this one's.
class PageKeyboardAtTimeZero : public PageKeyboardTest {
 protected:
  void SetUp() override {
    if (gdk_display_get_default() != nullptr) {
      ASSERT_FALSE(kit::testing::inAProcessOfItsOwn())
          << "a display opened before the case started";
      displayOpenAlready = true;
    } else {
      ASSERT_FALSE(startFrozenClockDisplay(FROZEN_CLOCK_LIBRARY).empty());
    }
    PageKeyboardTest::SetUp();
  }

  bool displayOpenAlready = false;

  // The time of each key the toplevel windows get, from now on.
  void hearKeyTimes() {
    GListModel* toplevels = gtk_window_get_toplevels();
    for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i) {
      auto* toplevel = static_cast<GtkWidget*>(g_list_model_get_item(toplevels, i));
      GtkEventController* keys = gtk_event_controller_key_new();
      gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
      gboolean (*pressed)(GtkEventControllerKey*, guint, guint, GdkModifierType, gpointer) =
          [](GtkEventControllerKey* keys, guint, guint, GdkModifierType, gpointer times) {
            static_cast<std::vector<guint32>*>(times)->push_back(
                gtk_event_controller_get_current_event_time(GTK_EVENT_CONTROLLER(keys)));
            return FALSE;
          };
      g_signal_connect(keys, "key-pressed", G_CALLBACK(pressed), &keyTimes);
      gtk_widget_add_controller(toplevel, keys);
      g_object_unref(toplevel);
    }
  }

  std::vector<guint32> keyTimes;
};

TEST_P(PageKeyboardAtTimeZero, TabAndShiftTabGoRoundAsOftenAsAPersonPresses) {
  if (displayOpenAlready) {
    EXPECT_TRUE(kit::testing::passesInAProcessOfItsOwn())
        << "in a process of its own (its output above)";
    return;
  }
  const auto& row = GetParam();
  openWithPage(row.closeItem, "page-keys-at-0-" + row.name);
  hearKeyTimes();
  for (int round = 0; round < 2; ++round) {
    ASSERT_NO_FATAL_FAILURE(walk("Tab", row.tabs)) << "round " << round + 1;
    ASSERT_NO_FATAL_FAILURE(walk("shift+Tab", row.shiftTabs)) << "round " << round + 1;
  }
  keysThroughX({"Return"});
  ASSERT_TRUE(waitFor([&] { return !delegate->messages.empty(); }));
  EXPECT_EQ(delegate->messages.front().body, ScriptValue(row.shiftTabs.back()));
  // The keys really carried 0 (shift among them).
  EXPECT_GE(keyTimes.size(), 40u);
  EXPECT_TRUE(std::ranges::all_of(keyTimes, [](guint32 time) { return time == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Screens, PageKeyboardAtTimeZero, ::testing::ValuesIn(pageKeysRows),
                         kit::testing::RowName());

INSTANTIATE_TEST_SUITE_P(Screens, PageKeyboardTest, ::testing::ValuesIn(pageKeysRows),
                         kit::testing::RowName());

INSTANTIATE_TEST_SUITE_P(Screens, PageKeyboardBusyLoop, ::testing::ValuesIn(pageKeysRows),
                         kit::testing::RowName());

}  // namespace
}  // namespace platform::window::testing
