#pragma once
// The process-wide container: the run's inputs (parameters, callbacks,
// token, theme, font names), the three per-run child containers, and
// start-up, the one entry through which a verification run begins. Every
// child container shares its manager, so one reset of the run scope at
// start-up empties all of them while registrations stay.

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "Core/foundation/locked.h"
#include "Core/foundation/sdk_token.h"
#include "platform/di/container.h"
#include "platform/notifications/notification_center.h"
#include "public-api/callbacks.h"
#include "public-api/sdk_parameters.h"
#include "public-api/theme.h"

namespace platform::ui::controllers {
class ViewController;
}  // namespace platform::ui::controllers

namespace core {

class CommonContainer;
class CoreContainer;
class PermissionsContainer;
class RootContainerViewController;
class RunLog;
class StartUpTask;

class SharedContainer : public platform::di::Container,
                        public std::enable_shared_from_this<SharedContainer> {
 public:
  // The process's container, made on first use.
  static std::shared_ptr<SharedContainer> shared();

  // A container of its own (tests); the process's one uses its own manager.
  explicit SharedContainer(std::shared_ptr<platform::di::ContainerManager> manager);
  // Stops the run that is starting or running and waits for its task.
  ~SharedContainer() override;
  SharedContainer(const SharedContainer&) = delete;
  SharedContainer& operator=(const SharedContainer&) = delete;

  // Stops the process with "Failed to process SDK Token" until start-up
  // registers a token.
  platform::di::Factory<SDKToken> sdkToken() const;
  // Parameters with an empty token and the default configuration until
  // start-up registers the integrator's.
  platform::di::Factory<std::shared_ptr<const portica::SdkParameters>> sdkParameters() const;
  // Per run; callbacks that do nothing until start-up registers the wrapped
  // ones.
  platform::di::Factory<std::shared_ptr<const portica::Callbacks>> callbacks() const;
  platform::di::Factory<std::optional<portica::Theme>> theme() const;
  platform::di::Factory<std::optional<std::string>> resolvedFontName() const;
  platform::di::Factory<std::string> tokenFontFamily() const;
  platform::di::Factory<std::shared_ptr<CommonContainer>> commonContainer() const;
  platform::di::Factory<std::shared_ptr<CoreContainer>> coreContainer() const;
  platform::di::Factory<std::shared_ptr<PermissionsContainer>> permissionsContainer() const;

  // Begins a run: checks and wiring on the caller's thread, everything that
  // needs the network on a task of the kit. Returns at once the root
  // container, which the caller presents; every failure reaches onError.
  // A run still going is stopped: its screen leaves its presenter and its
  // host hears onUserExit (userExit) on the main queue.
  std::shared_ptr<platform::ui::controllers::ViewController> startSDK(
      std::shared_ptr<const portica::SdkParameters> parameters,
      std::shared_ptr<const portica::Callbacks> callbacks);

  // Logs one start-up failure and reports it through the run's onError on
  // the main queue, once the caller has returned.
  void handleError(std::exception_ptr error);
  // Ends the current run from outside (its screen could not be shown): its
  // task is asked to stop and the error is reported as a start-up failure,
  // unless the run has ended already.
  void endRun(std::exception_ptr error);

 private:
  // Locale -> translation key -> text.
  using TranslationOverrides = std::map<std::string, std::map<std::string, std::string>>;

  // Nothing of the run before may show through, token or not: its workflow
  // task and its font.
  void forgetEarlierRun();
  void registerParameters(const std::shared_ptr<const portica::SdkParameters>& parameters);
  void registerTranslationProviders(const TranslationOverrides& overrides);
  // The start-up task's body: configuration, translations, fonts, the
  // capture run. A stopped run ends silently.
  void runStartUp(const std::shared_ptr<const portica::SdkParameters>& parameters,
                  const std::shared_ptr<RootContainerViewController>& rootViewController,
                  const std::shared_ptr<RunLog>& runLog, std::stop_token stopToken);

  // Once the run's task has ended, empties the run scope unless a later run
  // has started.
  void forgetEndedRun(const std::stop_token& stopToken);

  // The current run as the observers below end it: its root container, held
  // weakly (its presenter holds it while it is shown), and its wrapped
  // callbacks.
  struct CurrentRun {
    std::weak_ptr<platform::ui::controllers::ViewController> screen;
    std::shared_ptr<const portica::Callbacks> callbacks;
  };

  // Shared with the observers of the application's end and of a window's
  // close, which stop the current run.
  std::shared_ptr<StartUpTask> startUpTask_;
  std::shared_ptr<Locked<CurrentRun>> currentRun_;
  platform::NotificationCenter::ObserverToken terminationObserver_;
  platform::NotificationCenter::ObserverToken windowObserver_;
};

}  // namespace core
