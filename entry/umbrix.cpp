#include "entry/umbrix.h"

#include <utility>

#include "Core/assembly/shared_container.h"
#include "Core/runtime/root_container_view_controller.h"
#include "Core/ui/theme/bridge_theme.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/controllers/warning.h"
#include "public-api/idv_error.h"

namespace umbrix {

using platform::ui::controllers::ModalPresentationStyle;
using platform::ui::controllers::ViewController;

namespace {

// A root screen of an earlier run that this presenter still shows: that run
// was stopped by the new one or has ended, and the presenter would refuse
// the new screen while it stays. Its slide in or out ends at once: nobody
// waits for it, and the new run must not wait on it.
void dismissEarlierRootContainer(ViewController& presenter) {
  const auto earlier = std::dynamic_pointer_cast<core::RootContainerViewController>(
      presenter.presentedViewController());
  if (!earlier) return;
  earlier->finishTransition();
  presenter.dismissPresented({});
}

void runStartSequence(const std::shared_ptr<const portica::SdkParameters>& sdkParameters,
                      const std::shared_ptr<const portica::Callbacks>& callbacks,
                      ViewController& presenter, ModalPresentationStyle presentationStyle,
                      bool animated) {
  const auto container = core::SharedContainer::shared();
  auto root = container->startSDK(sdkParameters, callbacks);
  // Without a mode the screen follows the presenting application. Missing
  // parameters were reported through onError by the start entry.
  if (const auto* theme = sdkParameters ? &sdkParameters->configuration().theme : nullptr;
      theme && *theme && (*theme)->mode) {
    root->setOverrideUserInterfaceStyle(core::userInterfaceStyle((*theme)->mode));
  }
  root->setModalPresentationStyle(presentationStyle);
  dismissEarlierRootContainer(presenter);
  if (presenter.present(std::move(root), animated)) return;
  // The presenter refused the kit's screen (it shows one of the
  // application's): a run nobody sees must not go on.
  container->endRun(std::make_exception_ptr(
      portica::IdvError(portica::IdvErrorType::initialisationInvalid,
                        "The SDK's screen could not be presented: the presenting view "
                        "controller refused it",
                        platform::UUID())));
}

}  // namespace

Umbrix::Umbrix(std::shared_ptr<const portica::SdkParameters> sdkParameters,
               std::shared_ptr<const portica::Callbacks> callbacks)
    : sdkParameters_(std::move(sdkParameters)), callbacks_(std::move(callbacks)) {}

void Umbrix::start(ViewController& from, ModalPresentationStyle presentationStyle,
                   bool animated) const {
  if (platform::MainQueue::isMainThread()) {
    runStartSequence(sdkParameters_, callbacks_, from, presentationStyle, animated);
    return;
  }
  // The controller tree belongs to the main thread. The closure holds what
  // it needs: this object may be gone by the time it runs.
  platform::ui::controllers::logWarning(
      "Umbrix::start was called off the main thread; the run starts on the main queue instead.");
  platform::mainQueue()->async([sdkParameters = sdkParameters_, callbacks = callbacks_,
                                presenter = from.shared_from_this(), presentationStyle, animated] {
    runStartSequence(sdkParameters, callbacks, *presenter, presentationStyle, animated);
  });
}

}  // namespace umbrix
