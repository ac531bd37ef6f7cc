// The kit's screen as a widget in a GTK host's own window, beside the host's
// own widgets: it takes the widget's size, shows what the headless painter
// paints, passes a click through X on to the tree and goes with the host's
// window; Tab through X goes round a page on it once the host gave it the
// focus; the kit's first screen takes the keyboard from the host's button
// above it, so Return acts in the kit, not on the host's button.

#include "platform/window/screen_widget.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "platform/ui/basic_views.h"
#include "platform/ui/controllers/application.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/view_controller.h"
#include "platform/ui/controls.h"
#include "platform/ui/layout_modifiers.h"
#include "platform/ui/stacks.h"
#include "platform/window/internal/web_view_placement.h"
#include "platform/window/tests/x_window_fixture.h"
#include "tests/support/row_name.h"

namespace platform::window::testing {
namespace {

using ui::controllers::Application;

class ScreenWidgetTest : public XWindowFixture {
 protected:
  void TearDown() override {
    if (host != nullptr) gtk_window_destroy(GTK_WINDOW(host));
    XWindowFixture::TearDown();
  }

  // What the widget draws, as the display shows it.
  std::optional<ui::Bitmap> drawn(GtkWidget* widget) {
    const auto file = folder / ("widget" + std::to_string(++shots) + ".png");
    detail::writeWidgetPNG(widget, file);
    return ui::Bitmap::readPNG(file);
  }

  // A real click of the X server's pointer at a point of the widget. The
  // fixture's click counts from a desktop window's content; here the host's
  // own window holds the screen, beside widgets of its own.
  void clickThroughX(GtkWidget* widget, ui::Point point) {
    graphene_point_t inWidget =
        GRAPHENE_POINT_INIT(static_cast<float>(point.x), static_cast<float>(point.y));
    graphene_point_t inWindow;
    ASSERT_TRUE(gtk_widget_compute_point(widget, host, &inWidget, &inWindow));
    double surfaceX = 0;
    double surfaceY = 0;
    gtk_native_get_surface_transform(GTK_NATIVE(host), &surfaceX, &surfaceY);
    run({"xdotool", "mousemove", "--window", xid,
         std::to_string(static_cast<int>(inWindow.x + surfaceX)),
         std::to_string(static_cast<int>(inWindow.y + surfaceY)), "click", "1"});
  }

  GtkWidget* host = nullptr;
};

TEST_F(ScreenWidgetTest, AHostsOwnWindowShowsTheScreenAndPassesItsClicksOn) {
  int taps = 0;
  auto hosted = std::make_shared<ui::controllers::HostingController>(ui::VStack(
      {ui::Spacer(), ui::Button("Tap", [&taps] { ++taps; }).frame(200, 60), ui::Spacer()}));
  window->setRootViewController(hosted);

  // The host's own toolkit, ready before the kit's widget.
  ASSERT_TRUE(gtk_init_check());
  host = gtk_window_new();
  gtk_window_set_title(GTK_WINDOW(host), "screen-widget-host");
  gtk_window_set_default_size(GTK_WINDOW(host), windowWidth, windowHeight);
  // The host's own layout: a label of its own above the kit's screen.
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_append(GTK_BOX(box), gtk_label_new("The host's own label"));
  GtkWidget* screen = screenWidget(window);
  gtk_widget_set_vexpand(screen, TRUE);
  gtk_box_append(GTK_BOX(box), screen);
  gtk_window_set_child(GTK_WINDOW(host), box);
  gtk_window_present(GTK_WINDOW(host));

  ASSERT_TRUE(waitFor([&] {
    const int height = gtk_widget_get_height(screen);
    return height > 0 && window->bounds().width == gtk_widget_get_width(screen) &&
           window->bounds().height == height;
  })) << "the screen takes the widget's size";
  EXPECT_LT(window->bounds().height, windowHeight) << "the host's label keeps its room";
  const auto shown = drawn(screen);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(pixelsApartFromTheHeadlessPaint(*shown), 0);

  ASSERT_NO_FATAL_FAILURE(findXWindow("screen-widget-host"));
  // The button stands in the middle of the screen.
  clickThroughX(screen, {window->bounds().width / 2, window->bounds().height / 2});
  EXPECT_TRUE(waitFor([&] { return taps == 1; })) << "the click reached the button";

  // The screen goes with the host's window.
  gtk_window_destroy(GTK_WINDOW(std::exchange(host, nullptr)));
  EXPECT_TRUE(waitFor([&] {
    const auto& windows = Application::shared().windows();
    return std::find(windows.begin(), windows.end(), window) == windows.end();
  })) << "the window left the application model";
}

// The host gives the screen the keyboard; Tab then goes round the page on
// it, past its end as often as a person presses. The window is the host's
// own, not one the fixture opens, so the test finds it by its title.
TEST_F(ScreenWidgetTest, TabGoesRoundAPageOnTheScreen) {
  platform::testing::LoopbackServer server;
  auto root = std::make_shared<ui::controllers::ViewController>();
  placeRecordingPage(server, "/page",
                     "<body><button id='a'>A</button><button id='b'>B</button></body>", *root,
                     {20, 20, 200, 200});
  window->setRootViewController(root);
  ASSERT_TRUE(gtk_init_check());
  host = gtk_window_new();
  gtk_window_set_title(GTK_WINDOW(host), "screen-widget-page");
  gtk_window_set_default_size(GTK_WINDOW(host), windowWidth, windowHeight);
  GtkWidget* screen = screenWidget(window);
  gtk_window_set_child(GTK_WINDOW(host), screen);
  gtk_window_present(GTK_WINDOW(host));
  loadAndWait(server.url("/page"));
  ASSERT_NO_FATAL_FAILURE(findXWindow("screen-widget-page"));
  ASSERT_TRUE(gtk_widget_grab_focus(screen));
  GtkWidget* focus = gtk_root_get_focus(GTK_ROOT(host));
  ASSERT_TRUE(focus != nullptr && gtk_widget_is_ancestor(focus, screen))
      << "the toolkit's focus is not on the screen";
  ASSERT_TRUE(focusThroughX());

  int pressed = 0;
  // The page's first control took the keyboard as the page showed; the
  // host's grab takes it to the screen, and Tab goes back into the page at
  // that control, as a browser returns to the element a page had focused.
  for (const char* stop : {"a", "b", "page", "a", "b", "page", "a"}) {
    keysThroughX({"Tab"});
    ++pressed;
    // Each answer asked for once the last came; the guard only ends a hang.
    const auto guard = std::chrono::steady_clock::now() + platform::testing::webTestGuard;
    while (pageFocus() != stop) {
      ASSERT_LT(std::chrono::steady_clock::now(), guard)
          << "Tab " << pressed << ": on \"" << pageFocus() << "\" instead of " << stop;
    }
  }
}

struct FirstScreenRow {
  std::string name;
  // The kit's screen is presented when the host's button is clicked
  // through X, not before the host's window shows.
  bool byTheHostsButton;
};

void PrintTo(const FirstScreenRow& row, std::ostream* os) {
  *os << row.name;
}

class ScreenWidgetKeyboard : public ScreenWidgetTest,
                             public ::testing::WithParamInterface<FirstScreenRow> {};

TEST_P(ScreenWidgetKeyboard, ReturnOnceTheKitsFirstScreenShowsActsInItNotOnTheHostsButton) {
  const auto& row = GetParam();
  int kitTaps = 0;
  const auto root = std::make_shared<ui::controllers::ViewController>();
  window->setRootViewController(root);
  const auto kitScreen = std::make_shared<ui::controllers::HostingController>(ui::VStack(
      {ui::Spacer(), ui::Button("Go", [&kitTaps] { ++kitTaps; }).frame(200, 60), ui::Spacer()}));
  struct Host {
    int presses = 0;
    std::function<void()> pressed;
  } hostButton;
  hostButton.pressed = [&] {
    if (row.byTheHostsButton && hostButton.presses == 1) root->present(kitScreen, false);
  };

  ASSERT_TRUE(gtk_init_check());
  host = gtk_window_new();
  gtk_window_set_title(GTK_WINDOW(host), "screen-widget-keys");
  gtk_window_set_default_size(GTK_WINDOW(host), windowWidth, windowHeight);
  // The host's own button above the kit's screen.
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  GtkWidget* button = gtk_button_new_with_label("Verify");
  void (*clicked)(GtkButton*, gpointer) = [](GtkButton*, gpointer data) {
    auto* pressedHost = static_cast<Host*>(data);
    ++pressedHost->presses;
    pressedHost->pressed();
  };
  g_signal_connect(button, "clicked", G_CALLBACK(clicked), &hostButton);
  gtk_box_append(GTK_BOX(box), button);
  GtkWidget* screen = screenWidget(window);
  gtk_widget_set_vexpand(screen, TRUE);
  gtk_box_append(GTK_BOX(box), screen);
  gtk_window_set_child(GTK_WINDOW(host), box);
  if (!row.byTheHostsButton) root->present(kitScreen, false);
  gtk_window_present(GTK_WINDOW(host));
  ASSERT_NO_FATAL_FAILURE(findXWindow("screen-widget-keys"));
  run({"xdotool", "windowfocus", "--sync", xid});
  ASSERT_TRUE(waitFor([&] { return gtk_widget_get_height(button) > 0; }));
  if (row.byTheHostsButton) {
    clickThroughX(button,
                  {gtk_widget_get_width(button) / 2.0, gtk_widget_get_height(button) / 2.0});
    ASSERT_TRUE(waitFor([&] { return hostButton.presses == 1; })) << "the click missed the button";
  }

  // Shown, the kit's screen has the toolkit's focus and the window is key.
  EXPECT_TRUE(waitFor([&] {
    return kitScreen->appearance() == ui::controllers::ViewController::Appearance::appeared &&
           window->isKeyWindow();
  })) << "the kit's screen did not take the keyboard";
  GtkWidget* focus = gtk_root_get_focus(GTK_ROOT(host));
  EXPECT_TRUE(focus != nullptr && gtk_widget_is_ancestor(focus, screen));

  keysThroughX({"Return"});
  EXPECT_TRUE(waitFor([&] { return kitTaps == 1; })) << "Return did not reach the kit's button";
  EXPECT_EQ(hostButton.presses, row.byTheHostsButton ? 1 : 0)
      << "Return pressed the host's button behind the kit";
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenWidgetKeyboard,
                         ::testing::Values(FirstScreenRow{"ShownWithTheHostsWindow", false},
                                           FirstScreenRow{"PresentedByTheHostsButton", true}),
                         kit::testing::RowName());

}  // namespace
}  // namespace platform::window::testing
