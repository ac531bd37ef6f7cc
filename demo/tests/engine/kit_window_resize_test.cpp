// The kit's real screens in a desktop window, as a person meets them: the
// demo's start screen starts a run with a click through X, the kit's root
// screen comes over it in full screen, and the window is resized through X.
// The kit keeps the window's bounds, its exit button and Continue stay
// inside the window and take clicks there, and the start screen under it
// takes none (a click there once started a second run over the first).

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "demo/demo_module.h"
#include "demo/screen_walker.h"
#include "demo/start_screen.h"
#include "demo/tests/engine/demo_x_window_fixture.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/application.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/navigation_item.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/screen/alert_panel.h"
#include "platform/ui/screen/navigation_bar.h"

namespace demo {
namespace {

namespace controllers = platform::ui::controllers;
namespace ui = platform::ui;
using testing::topmost;

class KitInAResizedWindow : public testing::DemoInXWindow {
 protected:
  // An element of the kit's topmost screen, in the window.
  std::optional<ui::Rect> kitElement(std::string_view identifier) {
    window->layoutIfNeeded();
    const auto found = locate(*window, identifier);
    if (!found) return std::nullopt;
    const ui::Size size = found->node->frame().size();
    return ui::Rect{found->windowPoint.x - size.width / 2, found->windowPoint.y - size.height / 2,
                    size.width, size.height};
  }

  // The kit's exit button in its navigation bar, in the window.
  std::optional<ui::Rect> exitButton() {
    const auto navigation = topmost<controllers::NavigationController>(kit());
    if (!navigation) return std::nullopt;
    const auto layout =
        ui::layoutNavigationBar(*navigation, *controllers::Application::shared().textMeasurer());
    for (const auto& button : layout ? layout->buttons : std::vector<ui::NavigationBarButton>{}) {
      if (button.item && button.item->accessibilityIdentifier() == "exit")
        return navigation->view()->convert(button.frame, nullptr);
    }
    return std::nullopt;
  }
};

TEST_F(KitInAResizedWindow, TheKitFollowsTheWindowAndTheStartScreenUnderItTakesNoClicks) {
  open(startScreen.controller(), "kit-window-resize", 430, 860);
  ASSERT_TRUE(clickThroughX(hostButton(kStartClassicIdentifier)));
  ASSERT_EQ(starts, 1);
  ASSERT_TRUE(settledOn(kCountrySearchIdentifier));
  const auto root = kit();
  ASSERT_NE(root, nullptr);

  for (const auto& [width, height] : {std::pair{360, 640}, std::pair{1200, 900}}) {
    SCOPED_TRACE(width);
    ASSERT_TRUE(resizeThroughX(width, height));
    ASSERT_TRUE(settledOn(kCountrySearchIdentifier));
    const ui::Rect bounds = window->bounds();
    EXPECT_EQ(root->presentationController()->containerView()->frame(), bounds);
    EXPECT_EQ(root->view()->frame(), bounds);
    const auto exit = exitButton();
    const auto next = kitElement(kContinueIdentifier);
    ASSERT_TRUE(exit && next);
    EXPECT_TRUE(insideWindow(*exit)) << exit->x << "," << exit->y;
    EXPECT_TRUE(insideWindow(*next)) << next->x << "," << next->y;

    // Where the start screen's buttons lie, the kit takes the click.
    for (const auto* identifier : {kStartClassicIdentifier, kStartWorkflowIdentifier}) {
      ASSERT_TRUE(clickThroughX(hostButton(identifier)));
    }
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(kit(), root);
    EXPECT_EQ(service.flows().size(), 1u);
    EXPECT_TRUE(recorded.received().empty());
  }

  // The kit's controls take clicks where they are painted: a chosen country
  // enables Continue, then the exit button's alert leaves the run.
  const auto continueEnabled = [&] {
    window->layoutIfNeeded();
    const auto found = locate(*window, kContinueIdentifier);
    return found && found->node->environment().get<ui::IsEnabledKey>();
  };
  EXPECT_FALSE(continueEnabled());
  const auto country = kitElement(countryIdentifier("at"));
  ASSERT_TRUE(country);
  ASSERT_TRUE(clickThroughX(country->center()));
  EXPECT_TRUE(pump(continueEnabled));
  const auto exit = exitButton();
  ASSERT_TRUE(exit);
  ASSERT_TRUE(clickThroughX(exit->center()));
  std::shared_ptr<controllers::AlertController> alert;
  ASSERT_TRUE(pump([&] {
    alert = topmost<controllers::AlertController>(kit());
    return alert && !alert->transitionCoordinator();
  }));
  window->layoutIfNeeded();
  const auto panel =
      ui::layoutAlertPanel(*alert, *controllers::Application::shared().textMeasurer());
  ASSERT_TRUE(panel);
  for (const auto& button : panel->buttons) {
    if (alert->actions()[button.action]->accessibilityIdentifier() != "exit-confirm") continue;
    EXPECT_TRUE(insideWindow(alert->view()->convert(button.frame, nullptr)));
    ASSERT_TRUE(clickThroughX(alert->view()->convert(button.frame.center(), nullptr)));
  }
  ASSERT_TRUE(pump([&] { return !recorded.received().empty() && !kit(); }));
  EXPECT_EQ(recorded.received().front().rfind("exit", 0), 0u) << recorded.received().front();
  EXPECT_EQ(starts, 1);
}

}  // namespace
}  // namespace demo
