// A run of the kit at its step in one window of an application that has a
// second one, and what a window closed or a start from the other window
// does to it. A window is a desktop window of the kit's, a host's own GTK
// window holding the kit's screen widget, or a host's own window without
// it. Another window's close leaves the run going, the only desktop window
// included while a host's window holds the run; the run's own window closed
// (a desktop window through the X server, or the host's own window holding
// the kit's screen widget) ends it as the person leaving, while a window of
// any kind stays: the host hears onUserExit, the run is let go of and the
// host's controller takes a screen of its own; the last window of any kind
// closed ends the application, and the run stops silently. A start from the
// other window ends the first run the same way as the person leaving, off
// its host's screen, while the new run goes on in the other window.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Core/assembly/tests/start_up_test_support.h"
#include "Core/runtime/root_view.h"
#include "Core/runtime/tests/capture_run_test_support.h"
#include "Core/workflow/tests/classic_flow_test_support.h"
#include "Core/workflow/tests/classic_navigator_test_support.h"
#include "platform/dispatch/main_queue.h"
#include "platform/notifications/application_notifications.h"
#include "platform/notifications/notification_center.h"
#include "platform/window/screen_widget.h"
#include "platform/window/tests/kit_run_fixture.h"
#include "public-api/classic_parameters.h"
#include "tests/support/row_name.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace platform::window::testing {
namespace {

using namespace std::chrono_literals;
using ui::controllers::ViewController;

// Only a guard against a hang on a busy machine.
constexpr auto kWindowsPatience = 60s;

// What shows a window of the application.
enum class Holder {
  desktopWindow,
  // The host's own GTK window with the kit's screen widget as its child.
  widgetHost,
  // The host's own GTK window with a widget of its own only.
  hostWindow
};

enum class Change {
  otherWindowClosed,
  runsWindowClosed,
  // The other window goes first, then the run's own.
  bothWindowsClosed,
  startFromTheOtherWindow
};

enum class Outcome {
  goesOn,
  // onUserExit(userExit), the run's screen off its host's controller.
  personLeft,
  // The application ends: willTerminate, and no callback at all.
  stopsSilently
};

struct WindowsRow {
  std::string name;
  Holder runs;
  Holder other;
  Change change;
  Outcome outcome;
  // The other window goes by the host's hand: DesktopWindow::close(), or
  // the host's own window hidden; else through the X server, or destroyed.
  bool byTheHost = false;
};

void PrintTo(const WindowsRow& row, std::ostream* os) {
  *os << row.name;
}

class KitRunWindows : public KitRunFixture<sandbox::SandboxService>,
                      public ::testing::WithParamInterface<WindowsRow> {
 protected:
  void SetUp() override {
    KitRunFixture::SetUp();
    face->whenStarted = [started = started](core::SDKCaptureModuleBase::Continuation&) {
      ++*started;
    };
    face->root = [] { return core::RootView::viewController(std::make_shared<ViewController>()); };
    core::PXFlexModuleRegistration::registerModule(
        std::make_shared<core::testing::ScriptedModuleRegistration>("facePhoto", face));
  }

  void TearDown() override {
    for (GtkWidget* host : {widgetHost, otherHost}) {
      if (host != nullptr) gtk_window_destroy(GTK_WINDOW(host));
    }
    // The last window's close ends the application: what still runs stops
    // silently.
    if (other && other->isOpen()) {
      other->close();
      waitFor([&] { return !other->isOpen(); });
    }
    NotificationCenter::defaultCenter()->removeObserver(terminationObserver);
    KitRunFixture::TearDown();
  }

  // A classic run of the face step alone.
  std::shared_ptr<const portica::SdkParameters> faceRun() const {
    return std::make_shared<portica::ClassicParameters>(
        core::start_up_testing::rawToken({}, {}, service.baseURL()),
        std::vector{core::start_up_testing::facePhoto()}, portica::Configuration{});
  }

  // The host's own GTK window titled `title`, with the kit's screen showing
  // `shown` as its only widget, or a button of its own without it.
  GtkWidget* openHostWindow(const std::string& title,
                            const std::shared_ptr<ui::controllers::Window>& shown) {
    EXPECT_TRUE(gtk_init_check());
    GtkWidget* host = gtk_window_new();
    gtk_window_set_title(GTK_WINDOW(host), title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(host), windowWidth, windowHeight);
    gtk_window_set_child(GTK_WINDOW(host),
                         shown ? screenWidget(shown) : gtk_button_new_with_label("The host's own"));
    gtk_window_present(GTK_WINDOW(host));
    EXPECT_TRUE(waitFor([&] { return gtk_widget_get_mapped(host); }));
    return host;
  }

  // The run's window, on `root`.
  void openRunsWindow(Holder holder, std::shared_ptr<ViewController> root) {
    if (holder == Holder::desktopWindow) {
      ASSERT_NO_FATAL_FAILURE(open(std::move(root), "kit-run-host"));
      return;
    }
    window->setRootViewController(std::move(root));
    widgetHost = openHostWindow("kit-run-widget-host", window);
    ASSERT_TRUE(waitFor([&] { return window->bounds().height > 0; }));
  }

  // The application's second window, on `root`.
  void openOther(Holder holder, std::shared_ptr<ViewController> root) {
    otherWindow->setRootViewController(std::move(root));
    if (holder == Holder::desktopWindow) {
      other = DesktopWindow::open(otherWindow, {"kit-run-other", windowWidth, windowHeight});
      ASSERT_TRUE(waitFor([&] { return other->paintedFrames() > 0; }));
      return;
    }
    otherHost =
        openHostWindow("kit-run-other-host", holder == Holder::widgetHost ? otherWindow : nullptr);
  }

  // Closes a desktop window through the X server, as its close button does.
  bool closeThroughX(const std::shared_ptr<DesktopWindow>& closed) {
    const auto id = run({"xdotool", "search", "--sync", "--name", "^" + closed->title() + "$"});
    if (!sendDeleteRequest(id.substr(0, id.find('\n')))) return false;
    return waitFor([&] { return !closed->isOpen(); });
  }

  // The other window goes: a desktop window through the X server or by the
  // host's close(), the host's own destroyed or, by the host, hidden.
  void closeOther(bool byTheHost) {
    if (other) {
      if (byTheHost) {
        other->close();
        ASSERT_TRUE(waitFor([&] { return !other->isOpen(); }));
      } else {
        ASSERT_TRUE(closeThroughX(other));
      }
    } else if (byTheHost) {
      gtk_widget_set_visible(otherHost, FALSE);
    } else {
      gtk_window_destroy(GTK_WINDOW(std::exchange(otherHost, nullptr)));
    }
  }

  // The run's own window goes: a desktop window through the X server, the
  // host's own destroyed.
  void closeRunsWindow() {
    if (widgetHost != nullptr) {
      gtk_window_destroy(GTK_WINDOW(std::exchange(widgetHost, nullptr)));
    } else {
      ASSERT_TRUE(closeThroughX(desktop));
    }
  }

  std::shared_ptr<ui::controllers::Window> otherWindow =
      std::make_shared<ui::controllers::Window>();
  std::shared_ptr<DesktopWindow> other;
  GtkWidget* widgetHost = nullptr;  // the run's, when a host's own window holds it
  GtkWidget* otherHost = nullptr;   // the other, when a host's own
  int terminations = 0;
  NotificationCenter::ObserverToken terminationObserver =
      NotificationCenter::defaultCenter()->addObserver(
          ApplicationNotifications::willTerminate, nullptr,
          [this](const Notification&) { ++terminations; });
  std::shared_ptr<core::testing::ScriptedNativeModule> face =
      std::make_shared<core::testing::ScriptedNativeModule>();
  std::shared_ptr<std::atomic<int>> started = std::make_shared<std::atomic<int>>(0);
};

TEST_P(KitRunWindows, OnlyTheRunsOwnWindowOrANewStartEndsIt) {
  const auto& row = GetParam();
  const auto host = std::make_shared<ViewController>();
  ASSERT_NO_FATAL_FAILURE(openRunsWindow(row.runs, host));
  const auto otherHost = std::make_shared<ViewController>();
  ASSERT_NO_FATAL_FAILURE(openOther(row.other, otherHost));

  ASSERT_TRUE(host->present(container->startSDK(faceRun(), recorded.callbacks()), false));
  const std::weak_ptr<ViewController> root = host->presentedViewController();
  ASSERT_TRUE(MainQueue::runUntil([&] { return *started == 1; }, kWindowsPatience));

  core::testing::CallbackRecorder otherRecorded;
  switch (row.change) {
    case Change::otherWindowClosed:
      ASSERT_NO_FATAL_FAILURE(closeOther(row.byTheHost));
      break;
    case Change::runsWindowClosed:
      ASSERT_NO_FATAL_FAILURE(closeRunsWindow());
      break;
    case Change::bothWindowsClosed:
      ASSERT_NO_FATAL_FAILURE(closeOther(row.byTheHost));
      // The run went on meanwhile.
      ASSERT_EQ(host->presentedViewController(), root.lock());
      ASSERT_EQ(recorded.received(), std::vector<std::string>{});
      ASSERT_NO_FATAL_FAILURE(closeRunsWindow());
      break;
    case Change::startFromTheOtherWindow:
      ASSERT_TRUE(
          otherHost->present(container->startSDK(faceRun(), otherRecorded.callbacks()), false));
      break;
  }

  switch (row.outcome) {
    case Outcome::goesOn:
      // Its step still shows and ends it.
      EXPECT_EQ(host->presentedViewController(), root.lock());
      EXPECT_EQ(recorded.received(), std::vector<std::string>{});
      face->continuation()->resume(core::testing::nativeOutput(core::testing::faceOutput()));
      ASSERT_TRUE(
          MainQueue::runUntil([&] { return !recorded.received().empty(); }, kWindowsPatience));
      EXPECT_EQ(recorded.received().front().rfind("complete", 0), 0u)
          << recorded.received().front();
      EXPECT_EQ(terminations, 0) << "the application ended with a window still showing";
      return;
    case Outcome::stopsSilently:
      EXPECT_EQ(terminations, 1) << "the application did not end with its last window";
      EXPECT_TRUE(MainQueue::runUntil([&] { return root.expired(); }, kWindowsPatience))
          << "the run's root is still alive";
      // Joined: whatever the run was going to call back, it has.
      container.reset();
      EXPECT_EQ(recorded.received(), std::vector<std::string>{});
      return;
    case Outcome::personLeft:
      break;
  }

  EXPECT_TRUE(MainQueue::runUntil([&] { return !recorded.received().empty(); }, kWindowsPatience))
      << "the host was not told";
  EXPECT_EQ(recorded.received(), std::vector<std::string>{"exit UserExit"});
  EXPECT_TRUE(MainQueue::runUntil([&] { return root.expired(); }, kWindowsPatience))
      << "the run's root is still alive";
  EXPECT_FALSE(host->hasPresentedViewController());
  EXPECT_EQ(terminations, 0) << "the application ended with a window still showing";

  if (row.change == Change::startFromTheOtherWindow) {
    // The new run goes on in the other window, to its own end.
    ASSERT_TRUE(MainQueue::runUntil([&] { return *started == 2; }, kWindowsPatience));
    EXPECT_TRUE(otherHost->hasPresentedViewController());
    face->continuation()->resume(core::testing::nativeOutput(core::testing::faceOutput()));
    ASSERT_TRUE(
        MainQueue::runUntil([&] { return !otherRecorded.received().empty(); }, kWindowsPatience));
    EXPECT_EQ(otherRecorded.received().front().rfind("complete", 0), 0u);
  } else {
    // A window opened again on the host's controller.
    window = std::make_shared<ui::controllers::Window>();
    ASSERT_NO_FATAL_FAILURE(open(host, "kit-run-host-again"));
  }
  EXPECT_TRUE(host->present(std::make_shared<ViewController>(), false))
      << "the host's controller refused a screen of its own";

  // Joined: whatever the runs were going to call back, they have, once.
  container.reset();
  EXPECT_EQ(recorded.received(), std::vector<std::string>{"exit UserExit"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, KitRunWindows,
    ::testing::Values(
        WindowsRow{"AnotherWindowClosed", Holder::desktopWindow, Holder::desktopWindow,
                   Change::otherWindowClosed, Outcome::goesOn},
        WindowsRow{"TheRunsWindowClosed", Holder::desktopWindow, Holder::desktopWindow,
                   Change::runsWindowClosed, Outcome::personLeft},
        WindowsRow{"TheRunsWidgetsWindowDestroyed", Holder::widgetHost, Holder::desktopWindow,
                   Change::runsWindowClosed, Outcome::personLeft},
        WindowsRow{"AStartFromTheOtherWindow", Holder::desktopWindow, Holder::desktopWindow,
                   Change::startFromTheOtherWindow, Outcome::personLeft},
        // The application's only desktop window, with no run, beside the
        // host's own window that holds the run.
        WindowsRow{"TheOnlyDesktopWindowClosedBesideTheRunsWidget", Holder::widgetHost,
                   Holder::desktopWindow, Change::otherWindowClosed, Outcome::goesOn},
        WindowsRow{"TheOnlyDesktopWindowClosedByTheHostBesideTheRunsWidget", Holder::widgetHost,
                   Holder::desktopWindow, Change::otherWindowClosed, Outcome::goesOn, true},
        // The run's desktop window, the application's only one, while a
        // host's own window stays.
        WindowsRow{"TheRunsWindowClosedBesideAWidgetHost", Holder::desktopWindow,
                   Holder::widgetHost, Change::runsWindowClosed, Outcome::personLeft},
        WindowsRow{"TheRunsWindowClosedBesideAHostsOwnWindow", Holder::desktopWindow,
                   Holder::hostWindow, Change::runsWindowClosed, Outcome::personLeft},
        // The last window of any kind: a host's window destroyed or hidden
        // no longer counts.
        WindowsRow{"TheRunsWindowClosedLastAfterAWidgetHost", Holder::desktopWindow,
                   Holder::widgetHost, Change::bothWindowsClosed, Outcome::stopsSilently},
        WindowsRow{"TheRunsWindowClosedLastAfterTheHostHidItsOwn", Holder::desktopWindow,
                   Holder::hostWindow, Change::bothWindowsClosed, Outcome::stopsSilently, true}),
    kit::testing::RowName());

}  // namespace
}  // namespace platform::window::testing
