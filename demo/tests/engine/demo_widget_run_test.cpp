// The demo's classic run in a host's own GTK window that holds the kit's
// screen as a widget, the host's window destroyed at the country's
// selection or on the camera step: the run ends as its window's close
// does. The host hears onUserExit, the run's root is let go of, the camera
// streams no more, and the host's controller takes a screen of its own in
// a window opened again on it.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "demo/demo_module.h"
#include "demo/flows.h"
#include "demo/tests/engine/demo_x_window_fixture.h"
#include "platform/ui/input/window_inspector.h"
#include "platform/window/screen_widget.h"
#include "tests/support/row_name.h"

namespace demo {
namespace {

namespace controllers = platform::ui::controllers;
using platform::ui::WindowInspector;

enum class Stage { selection, camera };

struct WidgetRow {
  std::string name;
  Stage stage;
};

void PrintTo(const WidgetRow& row, std::ostream* os) {
  *os << row.name;
}

class DemoWidgetRun : public testing::DemoInXWindow,
                      public ::testing::WithParamInterface<WidgetRow> {
 protected:
  void TearDown() override {
    if (host != nullptr) gtk_window_destroy(GTK_WINDOW(host));
    DemoInXWindow::TearDown();
  }

  // Taps the enabled element with the identifier once there is one.
  bool tapWhenEnabled(const std::string& identifier, const std::function<bool()>& on = {}) {
    return pump([&] {
      WindowInspector inspector(*window);
      const auto element = inspector.find(identifier);
      return (!on || on()) && element && element->activate && inspector.tap(*element);
    });
  }

  bool showsSelection() {
    return WindowInspector(*window).find(kCountrySearchIdentifier).has_value();
  }

  GtkWidget* host = nullptr;
};

TEST_P(DemoWidgetRun, TheHostsWindowDestroyedEndsTheRunAsItsClose) {
  const auto presenter = std::make_shared<controllers::ViewController>();
  window->setRootViewController(presenter);
  ASSERT_TRUE(gtk_init_check());
  host = gtk_window_new();
  gtk_window_set_title(GTK_WINDOW(host), "demo-widget-host");
  gtk_window_set_default_size(GTK_WINDOW(host), 430, 860);
  gtk_window_set_child(GTK_WINDOW(host), platform::window::screenWidget(window));
  gtk_window_present(GTK_WINDOW(host));
  ASSERT_TRUE(pump([&] { return window->bounds().height > 0; }));

  const auto made = service.makeFlow(flowName(Flow::classic));
  ASSERT_TRUE(made.has_value());
  auto started =
      container->startSDK(flowParameters(Flow::classic, made->token), recorded.callbacks());
  started->setModalPresentationStyle(controllers::ModalPresentationStyle::fullScreen);
  ASSERT_TRUE(presenter->present(std::move(started), false));
  const std::weak_ptr<controllers::ViewController> root = presenter->presentedViewController();
  ASSERT_TRUE(pump([&] { return showsSelection(); })) << "no country's selection";

  if (GetParam().stage == Stage::camera) {
    ASSERT_TRUE(tapWhenEnabled(countryIdentifier("de")));
    ASSERT_TRUE(tapWhenEnabled(kContinueIdentifier, [&] { return showsSelection(); }));
    // The primer's button.
    ASSERT_TRUE(tapWhenEnabled(kContinueIdentifier, [&] { return !showsSelection(); }));
    ASSERT_TRUE(pump([&] { return camera->framesDelivered() > 0; })) << "the camera gave nothing";
  }

  gtk_window_destroy(GTK_WINDOW(std::exchange(host, nullptr)));
  EXPECT_TRUE(pump([&] { return !recorded.received().empty(); })) << "the host was not told";
  EXPECT_EQ(recorded.received(), std::vector<std::string>{"exit UserExit"});
  EXPECT_TRUE(pump([&] { return root.expired(); })) << "the run's root is still alive";
  EXPECT_TRUE(pump([&] { return camera->device()->emitVideoFrames(1) == 0; }))
      << "the camera still streams";
  const int delivered = camera->framesDelivered();

  window = std::make_shared<controllers::Window>();
  ASSERT_NO_FATAL_FAILURE(open(presenter, "demo-widget-host-again", 430, 860));
  EXPECT_TRUE(presenter->present(std::make_shared<controllers::ViewController>(), false))
      << "the host's controller refused a screen of its own";
  EXPECT_EQ(camera->device()->emitVideoFrames(1), 0);
  EXPECT_EQ(camera->framesDelivered(), delivered);
  EXPECT_EQ(recorded.received(), std::vector<std::string>{"exit UserExit"});
}

INSTANTIATE_TEST_SUITE_P(Table, DemoWidgetRun,
                         ::testing::Values(WidgetRow{"AtTheSelection", Stage::selection},
                                           WidgetRow{"OnTheCameraStep", Stage::camera}),
                         kit::testing::RowName());

}  // namespace
}  // namespace demo
