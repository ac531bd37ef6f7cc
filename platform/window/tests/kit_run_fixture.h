#pragma once
// Runs of the kit in the desktop window, as a host starts them: a local
// service of kind `Service` (its address also serves the hosted pages), the
// kit's shared container and the host's callbacks recorded. The container
// goes first at the end, so a run is let go of before its service and its
// window.

#include <stdlib.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Core/assembly/shared_container.h"
#include "Core/runtime/tests/capture_run_test_support.h"
#include "platform/window/tests/x_window_fixture.h"
#include "public-api/classic_parameters.h"
#include "public-api/document.h"

namespace platform::window::testing {

template <class Service>
class KitRunFixture : public XWindowFixture {
 protected:
  template <class... Options>
  explicit KitRunFixture(Options&&... options) : service(std::forward<Options>(options)...) {}

  void SetUp() override {
    XWindowFixture::SetUp();
    service.start();
    setenv("KIT_CONTENT_HOST_URL", service.baseURL().c_str(), 1);
  }

  void TearDown() override {
    container.reset();
    manager->reset();
    unsetenv("KIT_CONTENT_HOST_URL");
    service.stop();
    XWindowFixture::TearDown();
  }

  // A hosted document step that asks for no chip reading.
  static std::shared_ptr<const portica::Step> documentStep() {
    return std::make_shared<portica::Document>(
        std::nullopt,
        portica::Document::DocumentOptions{portica::NFCPolicy::disabled, std::nullopt});
  }

  // A classic run of `steps` on a flow the service makes for it.
  std::shared_ptr<const portica::SdkParameters> classicRun(
      std::vector<std::shared_ptr<const portica::Step>> steps) {
    const auto flow = service.makeFlow("classic");
    EXPECT_TRUE(flow.has_value());
    return std::make_shared<portica::ClassicParameters>(flow ? flow->token : std::string(),
                                                        std::move(steps), portica::Configuration{});
  }

  Service service;
  std::shared_ptr<di::ContainerManager> manager = std::make_shared<di::ContainerManager>();
  std::shared_ptr<core::SharedContainer> container =
      std::make_shared<core::SharedContainer>(manager);
  core::testing::CallbackRecorder recorded;
};

}  // namespace platform::window::testing
