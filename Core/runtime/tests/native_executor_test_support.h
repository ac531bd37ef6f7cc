#pragma once
// A step's stage for the native executor tests: the step's navigation
// controller in a window, the kit's translation source, a recording logger
// and tracker, a scripted module and the executor that runs it on a thread
// of its own while the test pumps the main queue.

#include <memory>
#include <string>

#include "Core/runtime/media_callback_handler.h"
#include "Core/runtime/native_module_executor.h"
#include "Core/runtime/tests/runtime_test_support.h"
#include "Core/runtime/tests/scripted_native_module.h"
#include "Core/ui/presentation/corvane_navigation_controller.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/navigation_item.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/input/tests/window_test_support.h"

namespace core::testing {

class NativeStepTest : public platform::ui::controllers::testing::WindowTest {
 protected:
  using AlertController = platform::ui::controllers::AlertController;

  std::shared_ptr<CorvaneNavigationController> navigation =
      std::make_shared<CorvaneNavigationController>(false);
  std::shared_ptr<platform::ui::controllers::Window> window = show(navigation);
  RecordedLogs logs{LoggerLabel::core};
  std::shared_ptr<RecordingTracker> tracker = std::make_shared<RecordingTracker>();
  std::shared_ptr<ScriptedNativeModule> module = std::make_shared<ScriptedNativeModule>();
  std::shared_ptr<I18NProtocol> i18n = bundledEnglishI18N();
  portica::Callbacks::OnMedia onMedia;

  std::shared_ptr<NativeModuleExecutor> makeExecutor(const std::string& moduleName = "facePhoto",
                                                     bool showExitButton = true) {
    return std::make_shared<NativeModuleExecutor>(
        logs.logger(), navigation, i18n, module, std::nullopt, showExitButton,
        std::make_shared<MediaCallbackHandler>(tracker, moduleName, onMedia));
  }

  // execute() on a thread of its own.
  static std::unique_ptr<Background<ExecutionResult>> execute(
      std::shared_ptr<NativeModuleExecutor> executor, Instruction instruction) {
    return std::make_unique<Background<ExecutionResult>>(
        [executor = std::move(executor), instruction = std::move(instruction)](
            std::stop_token stopToken) { return executor->execute(instruction, stopToken); });
  }

  // A plain screen of the module's own, with the exit button once shown.
  void showOwnScreen() {
    module->root = [] {
      return RootView::viewController(
          std::make_shared<platform::ui::controllers::ViewController>());
    };
  }
  bool pumpUntil(const std::function<bool()>& predicate) { return runMainQueueUntil(predicate); }
  bool pumpUntilReceived(const std::string& call) {
    return pumpUntil([&] { return module->received(call); });
  }

  // Taps the exit button of the step's screen and returns the alert it
  // brought up, once it can take taps.
  std::shared_ptr<AlertController> tapExit() {
    const auto top = navigation->topViewController();
    if (!top || !top->navigationItem().rightBarButtonItem()) return nullptr;
    tapInWindow(*window, "exit");
    std::shared_ptr<AlertController> alert;
    pumpUntil([&] {
      alert = std::dynamic_pointer_cast<AlertController>(navigation->presentedViewController());
      return alert != nullptr;
    });
    advance(1);
    return alert;
  }
  // Triggers the alert's action with the identifier ("" for the one without,
  // the cancel action) and lets the alert go away.
  void choose(const std::shared_ptr<AlertController>& alert, const std::string& identifier) {
    chooseAlertAction(*alert, identifier);
  }
};

}  // namespace core::testing
