// A run of the kit at its step in one window of an application that has a
// second one, and what a window closed or a start from the other window
// does to it: another window's close leaves the run going; the run's own
// window closed (a desktop window through the X server, or the host's own
// window holding the kit's screen widget) ends it as the person leaving:
// the host hears onUserExit, the run is let go of and the host's
// controller takes a screen of its own; a start from the other window ends
// the first run the same way, off its host's screen, while the new run goes
// on in the other window.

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

enum class Change {
  otherWindowClosed,
  runsWindowClosed,
  runsWidgetsWindowDestroyed,
  startFromTheOtherWindow
};

struct WindowsRow {
  std::string name;
  Change change;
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
    if (widgetHost != nullptr) gtk_window_destroy(GTK_WINDOW(widgetHost));
    // The last window's close ends the application: what still runs stops
    // silently.
    if (other && other->isOpen()) {
      other->close();
      waitFor([&] { return !other->isOpen(); });
    }
    KitRunFixture::TearDown();
  }

  // A classic run of the face step alone.
  std::shared_ptr<const portica::SdkParameters> faceRun() const {
    return std::make_shared<portica::ClassicParameters>(
        core::start_up_testing::rawToken({}, {}, service.baseURL()),
        std::vector{core::start_up_testing::facePhoto()}, portica::Configuration{});
  }

  // The host's own GTK window with the kit's screen as its only widget,
  // showing `root`.
  void openWidgetHost(std::shared_ptr<ViewController> root) {
    window->setRootViewController(std::move(root));
    ASSERT_TRUE(gtk_init_check());
    widgetHost = gtk_window_new();
    gtk_window_set_title(GTK_WINDOW(widgetHost), "kit-run-widget-host");
    gtk_window_set_default_size(GTK_WINDOW(widgetHost), windowWidth, windowHeight);
    gtk_window_set_child(GTK_WINDOW(widgetHost), screenWidget(window));
    gtk_window_present(GTK_WINDOW(widgetHost));
    ASSERT_TRUE(waitFor([&] { return window->bounds().height > 0; }));
  }

  // The application's second window, on `root`.
  void openOther(std::shared_ptr<ViewController> root) {
    otherWindow->setRootViewController(std::move(root));
    other = DesktopWindow::open(otherWindow, {"kit-run-other", windowWidth, windowHeight});
    ASSERT_TRUE(waitFor([&] { return other->paintedFrames() > 0; }));
  }

  // Closes a desktop window through the X server, as its close button does.
  bool closeThroughX(const std::shared_ptr<DesktopWindow>& closed) {
    const auto id = run({"xdotool", "search", "--sync", "--name", "^" + closed->title() + "$"});
    if (!sendDeleteRequest(id.substr(0, id.find('\n')))) return false;
    return waitFor([&] { return !closed->isOpen(); });
  }

  std::shared_ptr<ui::controllers::Window> otherWindow =
      std::make_shared<ui::controllers::Window>();
  std::shared_ptr<DesktopWindow> other;
  GtkWidget* widgetHost = nullptr;
  std::shared_ptr<core::testing::ScriptedNativeModule> face =
      std::make_shared<core::testing::ScriptedNativeModule>();
  std::shared_ptr<std::atomic<int>> started = std::make_shared<std::atomic<int>>(0);
};

TEST_P(KitRunWindows, OnlyTheRunsOwnWindowOrANewStartEndsIt) {
  const auto change = GetParam().change;
  const auto host = std::make_shared<ViewController>();
  if (change == Change::runsWidgetsWindowDestroyed) {
    ASSERT_NO_FATAL_FAILURE(openWidgetHost(host));
  } else {
    ASSERT_NO_FATAL_FAILURE(open(host, "kit-run-host"));
  }
  const auto otherHost = std::make_shared<ViewController>();
  ASSERT_NO_FATAL_FAILURE(openOther(otherHost));

  ASSERT_TRUE(host->present(container->startSDK(faceRun(), recorded.callbacks()), false));
  const std::weak_ptr<ViewController> root = host->presentedViewController();
  ASSERT_TRUE(MainQueue::runUntil([&] { return *started == 1; }, kWindowsPatience));

  core::testing::CallbackRecorder otherRecorded;
  switch (change) {
    case Change::otherWindowClosed:
      ASSERT_TRUE(closeThroughX(other));
      break;
    case Change::runsWindowClosed:
      ASSERT_TRUE(closeThroughX(desktop));
      break;
    case Change::runsWidgetsWindowDestroyed:
      gtk_window_destroy(GTK_WINDOW(std::exchange(widgetHost, nullptr)));
      break;
    case Change::startFromTheOtherWindow:
      ASSERT_TRUE(
          otherHost->present(container->startSDK(faceRun(), otherRecorded.callbacks()), false));
      break;
  }

  if (change == Change::otherWindowClosed) {
    // The run goes on: its step still shows and ends it.
    EXPECT_EQ(host->presentedViewController(), root.lock());
    EXPECT_EQ(recorded.received(), std::vector<std::string>{});
    face->continuation()->resume(core::testing::nativeOutput(core::testing::faceOutput()));
    ASSERT_TRUE(
        MainQueue::runUntil([&] { return !recorded.received().empty(); }, kWindowsPatience));
    EXPECT_EQ(recorded.received().front().rfind("complete", 0), 0u) << recorded.received().front();
    return;
  }

  EXPECT_TRUE(MainQueue::runUntil([&] { return !recorded.received().empty(); }, kWindowsPatience))
      << "the host was not told";
  EXPECT_EQ(recorded.received(), std::vector<std::string>{"exit UserExit"});
  EXPECT_TRUE(MainQueue::runUntil([&] { return root.expired(); }, kWindowsPatience))
      << "the run's root is still alive";
  EXPECT_FALSE(host->hasPresentedViewController());

  if (change == Change::startFromTheOtherWindow) {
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
    ::testing::Values(WindowsRow{"AnotherWindowClosed", Change::otherWindowClosed},
                      WindowsRow{"TheRunsWindowClosed", Change::runsWindowClosed},
                      WindowsRow{"TheRunsWidgetsWindowDestroyed",
                                 Change::runsWidgetsWindowDestroyed},
                      WindowsRow{"AStartFromTheOtherWindow", Change::startFromTheOtherWindow}),
    kit::testing::RowName());

}  // namespace
}  // namespace platform::window::testing
