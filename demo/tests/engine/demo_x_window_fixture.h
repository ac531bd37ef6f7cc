#pragma once
// The demo in a desktop window driven through the X server: its start
// screen over the demo's kit, and runs started as the demo starts them.

#include <gtest/gtest.h>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Core/web-bridge/web_view_controller.h"
#include "demo/flows.h"
#include "demo/screen_walker.h"
#include "demo/start_screen.h"
#include "demo/tests/engine/demo_kit.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/controllers/presentation_controller.h"
#include "platform/ui/controllers/view_animation.h"
#include "platform/ui/controllers/view_controller.h"
#include "platform/ui/inspector.h"
#include "platform/window/tests/x_window_fixture.h"

namespace demo::testing {

// Generous: only a hang reaches it.
inline constexpr std::chrono::milliseconds kKitPatience = std::chrono::seconds(60);

// What the script evaluated on the page answers: its string, empty for an
// answer that is none; nothing when no answer came within `patience`. The
// answer has a home of its own: one that comes after the wait gave up still
// lands there.
inline std::optional<std::string> scriptAnswer(core::WebViewController& page,
                                               const std::string& script,
                                               std::chrono::milliseconds patience) {
  const auto answer = std::make_shared<std::optional<std::string>>();
  page.evaluateJavaScript(script,
                          [answer](std::optional<core::UntypedValue> value, std::exception_ptr) {
                            const auto* text = value ? value->get<std::string>() : nullptr;
                            *answer = text ? *text : "";
                          });
  if (!platform::MainQueue::runUntil([&] { return answer->has_value(); }, patience)) return {};
  return *answer;
}

// The last controller of the kind among the controller's children and what
// it presents, depth first: the one shown on top.
template <class Controller>
std::shared_ptr<Controller> topmost(
    const std::shared_ptr<platform::ui::controllers::ViewController>& from) {
  if (!from) return nullptr;
  if (auto found = topmost<Controller>(from->presentedViewController())) return found;
  const auto& children = from->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (auto found = topmost<Controller>(*it)) return found;
  }
  return std::dynamic_pointer_cast<Controller>(from);
}

class DemoInXWindow : public platform::window::testing::XWindowFixture, protected DemoKit {
 protected:
  void SetUp() override {
    XWindowFixture::SetUp();
    startService();
  }
  void TearDown() override {
    XWindowFixture::TearDown();
    stopKit();
  }

  // Starts a run as the demo does: a token for the flow, then the kit's root
  // screen presented over the start screen in full screen.
  void start(Flow flow) {
    ++starts;
    const auto made = service.makeFlow(flowName(flow));
    ASSERT_TRUE(made.has_value());
    auto root = container->startSDK(flowParameters(flow, made->token), recorded.callbacks());
    root->setModalPresentationStyle(platform::ui::controllers::ModalPresentationStyle::fullScreen);
    startScreen.controller()->present(std::move(root), true);
  }

  static bool pump(const std::function<bool()>& condition) {
    return platform::MainQueue::runUntil(condition, kKitPatience);
  }

  // The window shows `identifier` and nothing moves.
  bool settledOn(std::string_view identifier) {
    return pump([&] {
      window->layoutIfNeeded();
      return platform::ui::controllers::runningAnimations().empty() &&
             locate(*window, identifier).has_value();
    });
  }

  // The start screen's button for the flow, in the window.
  platform::ui::Point hostButton(const char* identifier) {
    const auto& host = startScreen.controller();
    const auto* node = platform::ui::Inspector(host->tree()).find(identifier);
    EXPECT_NE(node, nullptr) << identifier;
    return node ? host->view()->convert(node->frame().center(), nullptr) : platform::ui::Point{};
  }

  std::shared_ptr<platform::ui::controllers::ViewController> kit() const {
    return startScreen.controller()->presentedViewController();
  }

  int starts = 0;
  StartScreen startScreen{[this](Flow flow) { start(flow); }};
};

}  // namespace demo::testing
