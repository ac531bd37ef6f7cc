// Without a display the window library says how to get one instead of
// aborting.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/ui/controllers/view_controller.h"
#include "platform/window/desktop_window.h"

namespace platform::window::testing {
namespace {

class NoDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
  }
};

void expectNoDisplayMessage(const std::function<void()>& attempt) {
  try {
    attempt();
    ADD_FAILURE() << "a window opened without a display";
  } catch (const NoDisplayError& error) {
    EXPECT_NE(std::string(error.what()).find("xvfb-run"), std::string::npos) << error.what();
  }
}

TEST_F(NoDisplay, OpeningAWindowOrRunningTheApplicationSaysHowToGetOne) {
  auto window = std::make_shared<ui::controllers::Window>();
  window->setRootViewController(std::make_shared<ui::controllers::ViewController>());
  expectNoDisplayMessage([&] { DesktopWindow::open(window); });
  bool activated = false;
  expectNoDisplayMessage([&] { runApplication([&] { activated = true; }); });
  EXPECT_FALSE(activated);
  // Still no abort on a second try.
  expectNoDisplayMessage([&] { DesktopWindow::open(window); });
}

}  // namespace
}  // namespace platform::window::testing
