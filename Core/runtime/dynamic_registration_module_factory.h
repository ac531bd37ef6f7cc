#pragma once
// Chooses the executor for an instruction: the native module the integrating
// application registered under the module's name, the hosted web module, or,
// for NFC without a native module, the executor that stands in for it.
//
// The executors themselves are made by function objects the container hands
// in, so the factory knows only their interface.

#include <functional>
#include <memory>
#include <string>

#include "Core/analytics/logging.h"
#include "Core/foundation/flex_module_registration.h"
#include "Core/runtime/module_factory.h"
#include "Core/runtime/sdk_capture_module_protocol.h"

namespace core {

class DynamicRegistrationModuleFactory : public ModuleFactory {
 public:
  using WebModuleExecutorFactory = std::function<std::shared_ptr<ModuleExecuting>(
      const std::shared_ptr<CorvaneNavigationController>& navigationController,
      const std::string& moduleName)>;
  using NativeModuleExecutorFactory = std::function<std::shared_ptr<ModuleExecuting>(
      const std::shared_ptr<SDKCaptureModuleProtocol>& captureModule,
      const std::shared_ptr<CorvaneNavigationController>& navigationController,
      const std::string& moduleName)>;
  // The executor for NFC when no native NFC module is registered.
  using NFCUnavailableModuleExecutorFactory = std::function<std::shared_ptr<ModuleExecuting>()>;

  DynamicRegistrationModuleFactory(
      std::shared_ptr<const Logging> logger, bool shouldUseWebOnlyExecutors,
      PXFlexModuleRegistration::Modules registeredNativeModules,
      WebModuleExecutorFactory webModuleExecutorFactory,
      NativeModuleExecutorFactory nativeModuleExecutorFactory,
      NFCUnavailableModuleExecutorFactory nfcUnavailableExecutorFactory);

  // Stops the process for an external module unless every module runs on
  // the web ("Not yet supported").
  std::shared_ptr<ModuleExecuting> moduleExecutor(
      const Instruction& instruction,
      const std::shared_ptr<CorvaneNavigationController>& moduleNavigationController,
      const ModuleOverrides& moduleOverrides) override;

 private:
  // The native executor of the module registered under the name, when its
  // module object is a native capture module.
  std::shared_ptr<ModuleExecuting> nativeModuleExecutor(
      const std::string& moduleName,
      const std::shared_ptr<CorvaneNavigationController>& navigationController) const;

  // Kept for the factory's own records; it logs nothing today.
  [[maybe_unused]] std::shared_ptr<const Logging> logger_;
  bool shouldUseWebOnlyExecutors_;
  PXFlexModuleRegistration::Modules registeredNativeModules_;
  WebModuleExecutorFactory webModuleExecutorFactory_;
  NativeModuleExecutorFactory nativeModuleExecutorFactory_;
  NFCUnavailableModuleExecutorFactory nfcUnavailableExecutorFactory_;
};

}  // namespace core
