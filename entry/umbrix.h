#pragma once
// The one object a host application creates to run a verification: it keeps
// the integrator's parameters and callbacks, and `start` presents the kit's
// root screen from a controller of the application. The run itself (checks,
// start-up, the steps, the callbacks, the final dismissal) is Core's.
//
//   auto kit = std::make_shared<umbrix::Umbrix>(parameters, callbacks);
//   kit->start(*homeScreen, ModalPresentationStyle::fullScreen, true);
//
// The object keeps no reference to what it presents and may be released as
// soon as `start` has returned.

#include <memory>

#include "entry/umbrix_version.h"
#include "platform/ui/controllers/view_controller.h"
#include "public-api/callbacks.h"
#include "public-api/sdk_parameters.h"

namespace umbrix {

class Umbrix {
 public:
  // Nothing is checked here: the token, steps and theme are first read by
  // `start`, and what is wrong with them reaches onError.
  Umbrix(std::shared_ptr<const portica::SdkParameters> sdkParameters,
         std::shared_ptr<const portica::Callbacks> callbacks);
  // A run needs parameters and callbacks: an object without them is a
  // compile-time error rather than one that fails later.
  Umbrix() = delete;

  // Starts a new run and presents its root screen from `from` in the given
  // style, with the theme's light or dark mode when it has one. Returns once
  // the screen is presented; every failure of the run arrives through
  // onError while the screen shows, and the kit then dismisses it. A
  // presenter that refuses the screen (it shows another one) ends the run at
  // once with onError (initialisationInvalid). A run still going, started
  // from this presenter or from another window's, is stopped: its screen
  // leaves its presenter and its callbacks hear onUserExit (userExit) on the
  // main queue once this has returned (nothing for a run that had ended).
  // Called on the main thread; called elsewhere, the same sequence runs on
  // the main queue, after a warning.
  void start(platform::ui::controllers::ViewController& from,
             platform::ui::controllers::ModalPresentationStyle presentationStyle,
             bool animated) const;

 private:
  std::shared_ptr<const portica::SdkParameters> sdkParameters_;
  std::shared_ptr<const portica::Callbacks> callbacks_;
};

}  // namespace umbrix
