// Placeholder definitions; replaced as the container is built.

#include "Core/foundation/core_container.h"
#include "platform/coding/fatal_error.h"

namespace core {

// The manager is handed to the base class first and the other arguments are moved into the
// members. The moved shared pointers may be empty afterwards, so code added to the body must use
// the members.
CoreContainer::CoreContainer(std::shared_ptr<platform::di::ContainerManager> manager,
                             std::shared_ptr<CommonContainer> commonContainer,
                             std::shared_ptr<PermissionsContainer> permissionsContainer,
                             std::shared_ptr<const portica::Callbacks> callbacks,
                             std::shared_ptr<const portica::SdkParameters> sdkParameters)
    : Container(std::move(manager)),
      commonContainer_(std::move(commonContainer)),
      permissionsContainer_(std::move(permissionsContainer)),
      callbacks_(std::move(callbacks)),
      sdkParameters_(std::move(sdkParameters)) {}

// Ends the process as soon as it is called, so a caller cannot fetch the factory early and resolve
// it later. The accessors below stop in the same way, each naming itself in the message.
platform::di::ParameterFactory<CoreContainer::CaptureRunParameters, std::shared_ptr<CaptureRunning>> CoreContainer::captureRun() const {
  platform::fatalError("CoreContainer::captureRun is not built yet");
}

// The SDK parameters are an argument given on resolving, separate from the set this container
// keeps in sdkParameters_.
platform::di::ParameterFactory<std::shared_ptr<const portica::SdkParameters>,
                                 std::shared_ptr<Navigating>> CoreContainer::navigator() const {
  platform::fatalError("CoreContainer::navigator is not built yet");
}

platform::di::Factory<std::shared_ptr<ModuleFactory>> CoreContainer::moduleFactory() const {
  platform::fatalError("CoreContainer::moduleFactory is not built yet");
}

platform::di::Factory<std::shared_ptr<AnalyticsAppStateObserver>> CoreContainer::analyticsAppStateObserver() const {
  platform::fatalError("CoreContainer::analyticsAppStateObserver is not built yet");
}

platform::di::Factory<std::shared_ptr<const UserConsentProcessing>> CoreContainer::userConsentProcessor() const {
  platform::fatalError("CoreContainer::userConsentProcessor is not built yet");
}

// The string comes from whoever resolves the factory, not from this container's state.
platform::di::ParameterFactory<std::string, std::shared_ptr<const WorkflowRunRepository>> CoreContainer::workflowRunRepository() const {
  platform::fatalError("CoreContainer::workflowRunRepository is not built yet");
}

// The type is a factory of bool, so the flag is known only after resolving. The stop must not be
// taken for false: no default is supplied.
platform::di::Factory<bool> CoreContainer::shouldUseWebOnlyExecutors() const {
  platform::fatalError("CoreContainer::shouldUseWebOnlyExecutors is not built yet");
}

platform::di::Factory<PXFlexModuleRegistration::Modules> CoreContainer::registeredModules() const {
  platform::fatalError("CoreContainer::registeredModules is not built yet");
}

// There are two layers here: the container's factory yields a value that is itself a factory type,
// declared by DynamicRegistrationModuleFactory. A change to that type's signature belongs there
// and reaches this accessor and the native one below.
platform::di::Factory<DynamicRegistrationModuleFactory::WebModuleExecutorFactory> CoreContainer::webModuleExecutorFactory() const {
  platform::fatalError("CoreContainer::webModuleExecutorFactory is not built yet");
}

platform::di::Factory<DynamicRegistrationModuleFactory::NativeModuleExecutorFactory> CoreContainer::nativeModuleExecutorFactory() const {
  platform::fatalError("CoreContainer::nativeModuleExecutorFactory is not built yet");
}

platform::di::Factory<std::shared_ptr<RemoteFontRegistrar>> CoreContainer::remoteFontRegistrar() const {
  platform::fatalError("CoreContainer::remoteFontRegistrar is not built yet");
}

// The policy is handed out as const, while the registrar above can be changed by its holders.
platform::di::Factory<std::shared_ptr<const FontRegistrationPolicy>> CoreContainer::fontRegistrationPolicy() const {
  platform::fatalError("CoreContainer::fontRegistrationPolicy is not built yet");
}

platform::di::Factory<bool> CoreContainer::shouldSkipWebModulePermissionScreen() const {
  platform::fatalError("CoreContainer::shouldSkipWebModulePermissionScreen is not built yet");
}

platform::di::Factory<std::string> CoreContainer::webBridgeURLPath() const {
  platform::fatalError("CoreContainer::webBridgeURLPath is not built yet");
}

// The optional lets a resolved factory say that there is no URL; the stop comes earlier and does
// not mean none.
platform::di::Factory<std::optional<platform::URL>> CoreContainer::videoUrlForDocumentCaptureTests() const {
  platform::fatalError("CoreContainer::videoUrlForDocumentCaptureTests is not built yet");
}

platform::di::Factory<bool> CoreContainer::setAriaLabelToDataQa() const {
  platform::fatalError("CoreContainer::setAriaLabelToDataQa is not built yet");
}

platform::di::Factory<bool> CoreContainer::addTextBoxForBridgeTests() const {
  platform::fatalError("CoreContainer::addTextBoxForBridgeTests is not built yet");
}

}  // namespace core
