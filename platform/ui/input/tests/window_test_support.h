#pragma once
// The controller tests' fixture for screens a person reaches through a
// window: taps on bar buttons, controls and alert actions go through the
// window's own input (the window inspector), as a person's do.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/input/window_inspector.h"

namespace platform::ui::controllers::testing {

class WindowTest : public ControllerTest {
 protected:
  // Taps the alert's action with the identifier ("" for the one without,
  // the cancel action) through the alert's window, as a person does, and
  // lets the alert go away.
  void chooseAlertAction(AlertController& alert, const std::string& identifier) {
    const auto& view = alert.viewIfLoaded();
    const auto window = view ? view->window() : nullptr;
    ASSERT_NE(window, nullptr) << "the alert is in no window";
    WindowInspector inspector(*window);
    for (const auto& element : inspector.elements()) {
      if (element.view == view && element.takesFocus() && element.identifier == identifier) {
        ASSERT_TRUE(inspector.tap(element)) << "the alert took no tap";
        advance(1);
        runMainQueueTurn();
        return;
      }
    }
    FAIL() << "no action identified as \"" << identifier << "\" in reach";
  }

  // Taps the element of the window with the identifier (a bar button, a
  // control of a hosted tree) through the window's input.
  static void tapInWindow(Window& window, const std::string& identifier) {
    WindowInspector inspector(window);
    const auto element = inspector.find(identifier);
    ASSERT_TRUE(element.has_value()) << "nothing identified as \"" << identifier << "\" in reach";
    ASSERT_TRUE(inspector.tap(*element)) << "\"" << identifier << "\" took no tap";
  }
};

}  // namespace platform::ui::controllers::testing
