/*
 * Picks the executor for one instruction by working down a fixed order of tests: NFC first, then
 * the web-only switch, then the per-module override, then the native registration, with the web
 * executor as the last resort. The native lookup answers null when it has nothing to offer, and
 * the caller turns that null into the fallback that fits the case. The order matters, because each
 * test assumes that the earlier ones did not apply.
 */
#include "Core/runtime/dynamic_registration_module_factory.h"

#include "module-contracts/capture_module.h"
#include "platform/coding/fatal_error.h"
#include "platform/coding/raw_value.h"

namespace core {

DynamicRegistrationModuleFactory::DynamicRegistrationModuleFactory(
    std::shared_ptr<const Logging> logger, bool shouldUseWebOnlyExecutors,
    PXFlexModuleRegistration::Modules registeredNativeModules,
    WebModuleExecutorFactory webModuleExecutorFactory,
    NativeModuleExecutorFactory nativeModuleExecutorFactory,
    NFCUnavailableModuleExecutorFactory nfcUnavailableExecutorFactory)
    : logger_(std::move(logger)),
      shouldUseWebOnlyExecutors_(shouldUseWebOnlyExecutors),
      registeredNativeModules_(std::move(registeredNativeModules)),
      webModuleExecutorFactory_(std::move(webModuleExecutorFactory)),
      nativeModuleExecutorFactory_(std::move(nativeModuleExecutorFactory)),
      nfcUnavailableExecutorFactory_(std::move(nfcUnavailableExecutorFactory)) {}

std::shared_ptr<ModuleExecuting> DynamicRegistrationModuleFactory::moduleExecutor(
    const Instruction& instruction,
    const std::shared_ptr<CorvaneNavigationController>& moduleNavigationController,
    const ModuleOverrides& moduleOverrides) {
  const std::string& name = instruction.module.name();
  // Neither the web-only switch nor the overrides apply to NFC.
  if (name == platform::rawValue(covenary::CaptureModule::nfc)) {
    if (auto native = nativeModuleExecutor(name, moduleNavigationController)) return native;
    return nfcUnavailableExecutorFactory_();
  }
  // Tested before the hosted check, so with the switch on an external module gets a web executor
  // under its name instead of stopping the process.
  if (shouldUseWebOnlyExecutors_)
    return webModuleExecutorFactory_(moduleNavigationController, name);

  const auto* hosted = std::get_if<portica::Module::Hosted>(&instruction.module.value);
  if (!hosted) platform::fatalError("Not yet supported");

  const auto override = moduleOverrides.find(hosted->module);
  // The web is forced only when an entry exists, its shouldUseWeb is set and that is enabled; a
  // missing piece leaves the native lookup in force. The end() test must stay first, since the
  // others dereference the iterator.
  const bool overriddenToWeb = override != moduleOverrides.end() && override->second.shouldUseWeb &&
                               override->second.shouldUseWeb->enabled;
  if (!overriddenToWeb) {
    if (auto native = nativeModuleExecutor(hosted->module, moduleNavigationController)) {
      return native;
    }
  }
  return webModuleExecutorFactory_(moduleNavigationController, name);
}

std::shared_ptr<ModuleExecuting> DynamicRegistrationModuleFactory::nativeModuleExecutor(
    const std::string& moduleName,
    const std::shared_ptr<CorvaneNavigationController>& navigationController) const {
  const auto registration = registeredNativeModules_.find(moduleName);
  // A name registered with a null pointer is treated like a name that was not registered.
  if (registration == registeredNativeModules_.end() || !registration->second) return nullptr;
  // Asked anew at every lookup: the registration decides what it hands out.
  auto captureModule =
      std::dynamic_pointer_cast<SDKCaptureModuleProtocol>(registration->second->captureModule());
  // Null both when the registration hands out no object and when the object is not an
  // SDKCaptureModuleProtocol; either way the caller chooses its fallback.
  if (!captureModule) return nullptr;
  return nativeModuleExecutorFactory_(captureModule, navigationController, moduleName);
}

}  // namespace core
