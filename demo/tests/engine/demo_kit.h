#pragma once
// What a test of the demo's runs holds: the local service, the demo's
// module with its synthetic camera, the kit's container and what the run
// called back.

#include <stdlib.h>

#include <memory>

#include "Core/assembly/shared_container.h"
#include "Core/runtime/tests/capture_run_test_support.h"
#include "demo/demo_module.h"
#include "demo/demo_runs.h"
#include "tools/sandbox-service/demo_service.h"

namespace demo::testing {

struct DemoKit {
  // The kit takes its pages from the service.
  void startService() {
    service.start();
    setenv("KIT_CONTENT_HOST_URL", service.baseURL().c_str(), 1);
  }
  // After the window closed.
  void stopKit() {
    container.reset();
    manager->reset();
    unsetenv("KIT_CONTENT_HOST_URL");
    service.stop();
  }

  // Starts the kit as the demo's runs do, over the presenter, full screen,
  // through this container.
  DemoRuns::StartKit kitStart(bool animated) {
    return [this, animated](std::shared_ptr<const portica::SdkParameters> parameters,
                            std::shared_ptr<const portica::Callbacks> callbacks,
                            platform::ui::controllers::ViewController& presenter) {
      auto root = container->startSDK(std::move(parameters), std::move(callbacks));
      root->setModalPresentationStyle(
          platform::ui::controllers::ModalPresentationStyle::fullScreen);
      presenter.present(std::move(root), animated);
    };
  }

  // Pages wait for the walk to press their Continue.
  sandbox::DemoService service;
  std::shared_ptr<SyntheticCamera> camera = std::make_shared<SyntheticCamera>();
  std::shared_ptr<platform::di::ContainerManager> manager =
      std::make_shared<platform::di::ContainerManager>();
  std::shared_ptr<core::SharedContainer> container =
      std::make_shared<core::SharedContainer>(manager);
  std::shared_ptr<DemoModule> module = registerDemoModule(camera);
  core::testing::CallbackRecorder recorded;
};

}  // namespace demo::testing
