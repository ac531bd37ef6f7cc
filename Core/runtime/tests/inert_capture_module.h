#pragma once
// A native capture module that does nothing: where only its kind matters
// (the module factory's native lookup) or its cost must not count.

#include <memory>
#include <optional>
#include <string>

#include "Core/runtime/sdk_capture_module_protocol.h"
#include "platform/runtime/object_runtime.h"

namespace core::testing {

class InertCaptureModule : public platform::RuntimeObject, public SDKCaptureModuleProtocol {
 public:
  bool shouldRun(std::stop_token) override { return true; }
  RootView rootView() override { return RootView::headless(); }
  void setRootView() override {}
  void bootstrap(const Instruction&, std::shared_ptr<NavigationMiddlewareProtocol>,
                 std::shared_ptr<I18NProtocol>, OnMedia) override {}
  void prefetch(const Instruction&, const std::optional<std::string>&, std::stop_token) override {}
  ExecutionResult start(const JSON&, ContinuationSetup, std::stop_token) override {
    return ExecutionResult::skip();
  }
  void cleanup() override {}
  void onExit() override {}
};

}  // namespace core::testing
