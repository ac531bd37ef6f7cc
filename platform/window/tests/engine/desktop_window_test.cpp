// The desktop window under a virtual X server: what it shows, input from X,
// pages on their views' rectangles, the desktop's style and the life cycle.

#include "platform/window/desktop_window.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/notifications/application_notifications.h"
#include "platform/notifications/notification_center.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/application.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/navigation_item.h"
#include "platform/ui/controllers/view_controller.h"
#include "platform/ui/controls.h"
#include "platform/ui/input/keyboard_focus.h"
#include "platform/ui/inspector.h"
#include "platform/ui/layout_modifiers.h"
#include "platform/ui/render/bitmap.h"
#include "platform/ui/screen/window_painter.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/text.h"
#include "platform/web/tests/web_view_fixture.h"
#include "platform/window/internal/window_probe.h"
#include "platform/window/tests/portal_stub.h"
#include "platform/window/tests/x_window_fixture.h"

namespace platform::window::testing {
namespace {

using platform::testing::LoopbackServer;
using ui::controllers::Application;

using DesktopWindowTest = XWindowFixture;

// A pushed hosted screen under a bar with its back button and a Done item:
// the window shows what the headless painter paints, in light and in dark.
TEST_F(DesktopWindowTest, TheScreenshotIsTheHeadlessPaintOfTheSameHierarchy) {
  constexpr platform::Color blockColour{0.9, 0.3, 0.1, 1};
  for (const char* style : {"light", "dark"}) {
    SCOPED_TRACE(style);
    setenv("KIT_INTERFACE_STYLE", style, 1);
    window = std::make_shared<ui::controllers::Window>();
    auto root = std::make_shared<ui::controllers::NavigationController>();
    root->pushViewController(std::make_shared<ui::controllers::ViewController>(), false);
    auto hosted = std::make_shared<ui::controllers::HostingController>(
        ui::VStack({ui::Text("Painted by the screen layer"),
                    ui::Text("in the window and without it"),
                    ui::Text("block")
                        .frame(std::nullopt, 160)
                        .background(blockColour)
                        .accessibilityIdentifier("block")})
            .padding(24));
    hosted->navigationItem().setRightBarButtonItem(std::make_shared<ui::controllers::BarButtonItem>(
        ui::controllers::BarButtonItem::SystemItem::done, [] {}));
    root->pushViewController(hosted, false);
    open(root, std::string("window-paint-") + style);
    ASSERT_TRUE(waitFor([&] { return desktop->isIdle(); }));
    const auto shot = screenshot();
    EXPECT_EQ(pixelsApartFromTheHeadlessPaint(shot), 0);
    // Not two empty pictures: the hosted tree's block and the bar's back
    // button and Done are on screen.
    auto* block = ui::Inspector(hosted->tree()).find("block");
    ASSERT_NE(block, nullptr);
    // Above the label, inside the 160-point block around it.
    const auto inside = hosted->view()->convert(
        ui::Point{block->frame().x + block->frame().width / 2, block->frame().y - 20}, nullptr);
    EXPECT_TRUE(kit::testing::pixelNear(
        shot.pixel(static_cast<int>(inside.x), static_cast<int>(inside.y)), {230, 77, 26, 255}, 2));
    const auto background = shot.pixel(windowWidth / 2, windowHeight - 2);
    int barInk = 0;
    for (int y = 0; y < 44; ++y) {
      for (int x = 0; x < windowWidth; ++x) {
        if (!kit::testing::pixelNear(shot.pixel(x, y), background, 40)) ++barInk;
      }
    }
    EXPECT_GT(barInk, 50);
    // The screen layer sees the window's size as its screen's.
    EXPECT_EQ(window->screen()->bounds(), (Screen::Size{windowWidth, windowHeight}));
    EXPECT_EQ(window->bounds().size(), (ui::Size{windowWidth, windowHeight}));
    desktop->close();
    ASSERT_TRUE(waitFor([&] { return !desktop->isOpen(); }));
    desktop.reset();
  }
  unsetenv("KIT_INTERFACE_STYLE");
}

// Repainted frames keep what did not change and show what did: after a push
// (the bar and the content change, the empty bottom does not) and the pop.
TEST_F(DesktopWindowTest, ARepaintedFrameIsTheHeadlessPaintOfTheChangedHierarchy) {
  setenv("KIT_INTERFACE_STYLE", "light", 1);
  auto root = std::make_shared<ui::controllers::NavigationController>();
  root->pushViewController(
      std::make_shared<ui::controllers::HostingController>(
          ui::VStack({ui::Text("First screen"), ui::Text("block")
                                                    .frame(std::nullopt, 120)
                                                    .background(platform::Color{0.9, 0.3, 0.1, 1})})
              .padding(24)),
      false);
  open(root, "window-repaint");
  ASSERT_TRUE(waitFor([&] { return desktop->isIdle(); }));
  ASSERT_EQ(pixelsApartFromTheHeadlessPaint(screenshot()), 0);

  root->pushViewController(
      std::make_shared<ui::controllers::HostingController>(ui::Text("Second screen").padding(24)),
      false);
  const int pushedFrom = desktop->paintedFrames();
  ASSERT_TRUE(waitFor([&] { return desktop->paintedFrames() > pushedFrom && desktop->isIdle(); }));
  EXPECT_EQ(pixelsApartFromTheHeadlessPaint(screenshot()), 0);

  root->popViewController(false);
  const int poppedFrom = desktop->paintedFrames();
  ASSERT_TRUE(waitFor([&] { return desktop->paintedFrames() > poppedFrom && desktop->isIdle(); }));
  EXPECT_EQ(pixelsApartFromTheHeadlessPaint(screenshot()), 0);
  unsetenv("KIT_INTERFACE_STYLE");
}

struct FocusedScreen {
  const char* name;
  // The screen's first control, and its label.
  std::function<ui::View()> control;
  const char* label;
};

struct FocusForm {
  std::function<ui::View()> control;
  ui::View body() const { return ui::VStack({control(), ui::Spacer()}).padding(20); }
};

struct NameField {
  ui::View body() const {
    auto text = ui::useState(std::string());
    return ui::TextField("Name", text.binding()).frame(200, 40);
  }
};

// A screen that takes the keyboard as it appears (its first control; a
// field with its caret) has it before its first paint: that one paint
// shows the screen with its focus, and the window goes back to sleep
// without painting the same image again.
class FocusPaint : public XWindowFixture, public ::testing::WithParamInterface<FocusedScreen> {};

TEST_P(FocusPaint, AScreenThatTakesTheKeyboardAsItAppearsIsPaintedOnce) {
  const auto root = std::make_shared<ui::controllers::NavigationController>();
  root->pushViewController(
      std::make_shared<ui::controllers::HostingController>(ui::Text("Nothing to focus")), false);
  ASSERT_NO_FATAL_FAILURE(open(root, std::string("focus-paint-") + GetParam().name));
  ASSERT_TRUE(focusThroughX());
  ASSERT_TRUE(waitFor([&] { return desktop->isIdle(); }));

  const int from = desktop->paintedFrames();
  root->pushViewController(
      std::make_shared<ui::controllers::HostingController>(FocusForm{GetParam().control}), false);
  // Asleep again once it painted: a mark left for the next tick keeps the
  // frame clock awake until that tick painted it.
  ASSERT_TRUE(waitFor([&] { return desktop->paintedFrames() > from && desktop->isIdle(); }));
  const auto focused = ui::keyboardFocusedElement(*window);
  ASSERT_TRUE(focused.has_value());
  EXPECT_EQ(focused->label, GetParam().label);
  EXPECT_EQ(desktop->paintedFrames(), from + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FocusPaint,
    ::testing::Values(FocusedScreen{"AButton", [] { return ui::View(ui::Button("Go", [] {})); },
                                    "Go"},
                      FocusedScreen{"ATextField", [] { return ui::View(NameField{}); }, "Name"}),
    [](const auto& info) { return info.param.name; });

TEST_F(DesktopWindowTest, AClickAndTypingThroughXReachTheEventModel) {
  open(std::make_shared<ui::controllers::ViewController>(), "window-input");
  ASSERT_TRUE(clickThroughX({50, 60}));
  const auto pointer = pointerEvents();
  ASSERT_GE(pointer.size(), 2u);
  EXPECT_EQ(pointer.front().phase, ui::PointerPhase::down);
  for (const auto& event : pointer) {
    EXPECT_NEAR(event.location.x, 50, 1);
    EXPECT_NEAR(event.location.y, 60, 1);
  }
  EXPECT_LE(pointer.front().timestamp, pointer.back().timestamp);

  // A wheel notch down (button 5) where the pointer is: the content moves up.
  run({"xdotool", "click", "5"});
  const auto scrolled = [&] {
    return std::any_of(delivered.begin(), delivered.end(), [](const auto& input) {
      return std::holds_alternative<ui::ScrollEvent>(input);
    });
  };
  ASSERT_TRUE(waitFor(scrolled));
  for (const auto& input : delivered) {
    if (const auto* scroll = std::get_if<ui::ScrollEvent>(&input)) {
      EXPECT_GT(scroll->deltaY, 0);
      EXPECT_EQ(scroll->deltaX, 0);
      EXPECT_NEAR(scroll->location.x, 50, 1);
      EXPECT_NEAR(scroll->location.y, 60, 1);
    }
  }

  run({"xdotool", "windowfocus", "--sync", xid});
  ASSERT_TRUE(waitFor([&] { return window->isKeyWindow(); }));
  run({"xdotool", "type", "--delay", "20", "hi"});
  run({"xdotool", "key", "BackSpace", "Return"});
  ASSERT_TRUE(waitFor([&] { return textEvents().size() >= 4; }));
  const auto text = textEvents();
  ASSERT_EQ(text.size(), 4u);
  EXPECT_EQ(text[0].kind, ui::TextInputKind::insert);
  EXPECT_EQ(text[0].text + text[1].text, "hi");
  EXPECT_EQ(text[2].kind, ui::TextInputKind::deleteBackward);
  EXPECT_EQ(text[3].kind, ui::TextInputKind::commit);

  // The window's own input takes the same path.
  delivered.clear();
  desktop->click({10, 20});
  desktop->typeText("ok");
  ASSERT_EQ(pointerEvents().size(), 2u);
  EXPECT_EQ(pointerEvents()[1].phase, ui::PointerPhase::up);
  EXPECT_EQ(pointerEvents()[1].location, (ui::Point{10, 20}));
  ASSERT_EQ(textEvents().size(), 1u);
  EXPECT_EQ(textEvents()[0].text, "ok");
}

TEST_F(DesktopWindowTest, APageShowsOnItsRectangleUntilSomethingCoversIt) {
  LoopbackServer server;
  auto screen = std::make_shared<ui::controllers::ViewController>();
  const auto holder = placeRecordingPage(server, "/green", greenPage, *screen, {40, 60, 200, 240});
  auto navigation = std::make_shared<ui::controllers::NavigationController>();
  navigation->pushViewController(screen, false);
  open(navigation, "window-page");
  loadAndWait(server.url("/green"));

  window->layoutIfNeeded();
  const ui::Rect rect = holder->convert(holder->bounds(), window.get());
  const ui::Point inside{rect.x + 5, rect.y + 5};
  const ui::Point center = rect.center();
  ASSERT_TRUE(waitFor([&] { return showsPageAt(inside) && showsPageAt(center); }));
  // Clipped to its rectangle.
  EXPECT_FALSE(showsPageAt({rect.x - 3, rect.y - 3}));
  EXPECT_FALSE(showsPageAt({rect.maxX() + 3, rect.maxY() + 3}));

  // A pushed screen hides it; the pop brings it back on its rectangle.
  navigation->pushViewController(std::make_shared<ui::controllers::ViewController>(), false);
  ASSERT_TRUE(waitFor([&] { return !showsPageAt(center); }));
  navigation->popViewController(false);
  ASSERT_TRUE(waitFor([&] { return showsPageAt(inside) && showsPageAt(center); }));

  // An alert over it shows above it and takes the click.
  auto alert = std::make_shared<ui::controllers::AlertController>("Leave?", std::nullopt);
  alert->addAction(std::make_shared<ui::controllers::AlertAction>(
      "Stay", ui::controllers::AlertAction::Style::cancel));
  navigation->present(alert, false);
  ASSERT_TRUE(waitFor([&] { return !showsPageAt(center); }));
  delivered.clear();
  ASSERT_TRUE(clickThroughX(center));
  // Whatever the page would have said of a click, it has had time to say.
  evaluate("1");
  EXPECT_TRUE(delegate->messages.empty());

  alert->dismiss(false);
  ASSERT_TRUE(waitFor([&] { return showsPageAt(center); }));
}

TEST_F(DesktopWindowTest, FollowsTheDesktopsStyleWhileItRuns) {
  open(std::make_shared<ui::controllers::ViewController>(), "window-style");
  // After the display is open: the test bus takes DISPLAY from the
  // environment.
  PrivateBus bus;
  StubPortal portal(bus.address(), 1u);
  detail::watchDesktopStyle(bus.address());
  ASSERT_TRUE(
      waitFor([&] { return window->screen()->userInterfaceStyle() == UserInterfaceStyle::dark; }));
  ASSERT_TRUE(waitFor([&] { return desktop->paintedFrames() > 0; }));
  const int frames = desktop->paintedFrames();
  portal.change(2);
  ASSERT_TRUE(
      waitFor([&] { return window->screen()->userInterfaceStyle() == UserInterfaceStyle::light; }));
  EXPECT_EQ(currentUserInterfaceStyle(), UserInterfaceStyle::light);
  // Repainted at once.
  ASSERT_TRUE(waitFor([&] { return desktop->paintedFrames() > frames; }));
}

TEST_F(DesktopWindowTest, FocusAndCloseFeedTheApplicationAndItsLifeCycle) {
  std::vector<std::string> posted;
  auto& center = *NotificationCenter::defaultCenter();
  std::vector<NotificationCenter::ObserverToken> tokens;
  for (const char* name :
       {ApplicationNotifications::didBecomeActive, ApplicationNotifications::willResignActive,
        ApplicationNotifications::didEnterBackground, ApplicationNotifications::willEnterForeground,
        ApplicationNotifications::willTerminate}) {
    tokens.push_back(center.addObserver(
        name, nullptr, [&posted, name](const Notification&) { posted.push_back(name); }));
  }

  open(std::make_shared<ui::controllers::ViewController>(), "window-life");
  auto& application = Application::shared();
  EXPECT_NE(std::find(application.windows().begin(), application.windows().end(), window),
            application.windows().end());
  std::shared_ptr<ui::controllers::WindowScene> scene;
  for (const auto& connected : application.connectedScenes()) {
    if (auto windowScene = std::dynamic_pointer_cast<ui::controllers::WindowScene>(connected)) {
      scene = windowScene;
    }
  }
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->interfaceOrientation(), ui::controllers::InterfaceOrientation::portrait);

  run({"xdotool", "windowfocus", "--sync", xid});
  ASSERT_TRUE(waitFor([&] { return window->isKeyWindow(); }));
  EXPECT_EQ(application.keyWindow(), window);
  EXPECT_EQ(scene->activationState(), ui::controllers::SceneActivationState::foregroundActive);
  EXPECT_EQ(posted, std::vector<std::string>{ApplicationNotifications::didBecomeActive});

  // Wider than high: landscape, and the screen is the window's new size.
  run({"xdotool", "windowsize", "--sync", xid, "600", "300"});
  ASSERT_TRUE(waitFor([&] { return window->screen()->bounds().width > 500; }));
  EXPECT_EQ(scene->interfaceOrientation(), ui::controllers::InterfaceOrientation::landscapeRight);

  desktop->close();
  ASSERT_TRUE(waitFor([&] { return !desktop->isOpen(); }));
  EXPECT_EQ(posted, (std::vector<std::string>{ApplicationNotifications::didBecomeActive,
                                              ApplicationNotifications::willResignActive,
                                              ApplicationNotifications::didEnterBackground,
                                              ApplicationNotifications::willTerminate}));
  EXPECT_FALSE(window->isKeyWindow());
  EXPECT_EQ(std::find(application.windows().begin(), application.windows().end(), window),
            application.windows().end());
  EXPECT_EQ(scene->activationState(), ui::controllers::SceneActivationState::unattached);
  for (const auto& token : tokens) center.removeObserver(token);
}

// Closes the window once it has shown a frame, looking between the
// display's turns.
void closeOncePainted(DesktopWindow* desktop) {
  g_timeout_add(
      10,
      [](gpointer data) -> gboolean {
        auto* window = static_cast<DesktopWindow*>(data);
        if (window->paintedFrames() == 0) return G_SOURCE_CONTINUE;
        window->close();
        return G_SOURCE_REMOVE;
      },
      desktop);
}

TEST_F(DesktopWindowTest, TheApplicationRunsUntilItsLastWindowCloses) {
  window->setRootViewController(std::make_shared<ui::controllers::ViewController>());
  int activations = 0;
  const int status = runApplication([&] {
    ++activations;
    desktop = DesktopWindow::open(window, {"window-run", windowWidth, windowHeight});
    closeOncePainted(desktop.get());
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(activations, 1);
  EXPECT_FALSE(desktop->isOpen());

  // Quitting ends the loop with a window still open.
  auto second = std::make_shared<ui::controllers::Window>();
  second->setRootViewController(std::make_shared<ui::controllers::ViewController>());
  std::shared_ptr<DesktopWindow> open;
  EXPECT_EQ(runApplication([&] {
              open = DesktopWindow::open(second, {"window-quit", windowWidth, windowHeight});
              mainQueue()->async(quitApplication);
            }),
            0);
  EXPECT_TRUE(open->isOpen());
  open->close();

  // A host's own window counts: the loop goes on past the desktop window's
  // close until the host's window goes too, which the host does on a turn
  // of the loop after the one that closed the desktop window.
  struct HostsOwn {
    std::shared_ptr<DesktopWindow> desktop;
    GtkWidget* window = nullptr;
    guint watch = 0;
  } hostsOwn;
  auto third = std::make_shared<ui::controllers::Window>();
  third->setRootViewController(std::make_shared<ui::controllers::ViewController>());
  EXPECT_EQ(runApplication([&] {
              hostsOwn.window = gtk_window_new();
              gtk_window_present(GTK_WINDOW(hostsOwn.window));
              hostsOwn.desktop =
                  DesktopWindow::open(third, {"window-beside-hosts", windowWidth, windowHeight});
              closeOncePainted(hostsOwn.desktop.get());
              hostsOwn.watch = g_timeout_add(
                  10,
                  [](gpointer data) -> gboolean {
                    auto* held = static_cast<HostsOwn*>(data);
                    if (held->desktop->isOpen()) return G_SOURCE_CONTINUE;
                    // On a later turn than the one that closed it.
                    held->watch = g_idle_add(
                        [](gpointer data) -> gboolean {
                          auto* held = static_cast<HostsOwn*>(data);
                          gtk_window_destroy(GTK_WINDOW(std::exchange(held->window, nullptr)));
                          held->watch = 0;
                          return G_SOURCE_REMOVE;
                        },
                        held);
                    return G_SOURCE_REMOVE;
                  },
                  &hostsOwn);
            }),
            0);
  EXPECT_FALSE(hostsOwn.desktop->isOpen());
  EXPECT_EQ(hostsOwn.window, nullptr) << "the loop ended with the host's window showing";
  if (hostsOwn.watch != 0) g_source_remove(hostsOwn.watch);
  if (hostsOwn.window != nullptr) gtk_window_destroy(GTK_WINDOW(hostsOwn.window));

  // A failure of the activation comes out of runApplication.
  EXPECT_THROW(runApplication([] { throw std::runtime_error("no start"); }), std::runtime_error);
}

}  // namespace
}  // namespace platform::window::testing
