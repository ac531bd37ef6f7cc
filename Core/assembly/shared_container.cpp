#include "Core/assembly/shared_container.h"

#include <utility>

#include "Core/assembly/common_container.h"
#include "Core/assembly/core_container.h"
#include "Core/assembly/dummy_parameters.h"
#include "Core/assembly/flow_scope.h"
#include "Core/assembly/permissions_container.h"
#include "Core/assembly/start_up_task.h"
#include "Core/assembly/wrapped_callbacks.h"
#include "Core/ui/theme/run_theme.h"
#include "design-tokens/font_tokens.h"
#include "platform/coding/fatal_error.h"
#include "platform/dispatch/main_queue.h"
#include "platform/notifications/application_notifications.h"
#include "platform/ui/controllers/view.h"
#include "platform/ui/controllers/view_controller.h"
#include "public-api/user_action.h"

namespace core {

using platform::di::Factory;
using platform::ui::controllers::ViewController;

std::shared_ptr<SharedContainer> SharedContainer::shared() {
  static const auto container = [] {
    auto made =
        std::make_shared<SharedContainer>(std::make_shared<platform::di::ContainerManager>());
    // The kit's views read the run's theme and fonts from here.
    provideRunTheme({[] { return shared()->theme()(); },
                     [] { return shared()->resolvedFontName()(); },
                     [] { return shared()->tokenFontFamily()(); }});
    return made;
  }();
  return container;
}

namespace {

// Whether the controller's screen is in the window.
bool showsIn(ViewController& controller, const void* window) {
  return window != nullptr && controller.isViewLoaded() &&
         controller.view()->window().get() == window;
}

}  // namespace

SharedContainer::SharedContainer(std::shared_ptr<platform::di::ContainerManager> manager)
    : Container(std::move(manager)),
      startUpTask_(std::make_shared<StartUpTask>()),
      currentRun_(std::make_shared<Locked<CurrentRun>>(CurrentRun{})) {
  const auto& center = platform::NotificationCenter::defaultCenter();
  // A run ends with its application, silently: its task is only asked to
  // stop, as the main thread that posts this must not wait on a run that
  // may be waiting for it. The container's end joins it, and the ended
  // task lets go of the run. Its screen goes as for any other ending, at
  // once (its window has gone), so the application's controller is free.
  terminationObserver_ = center->addObserver(
      platform::ApplicationNotifications::willTerminate, nullptr,
      [task = std::weak_ptr<StartUpTask>(startUpTask_),
       run = currentRun_](const platform::Notification&) {
        if (auto current = task.lock()) current->stopCurrent();
        auto root =
            run->withLock([](auto& current) { return std::exchange(current, {}).screen.lock(); });
        if (!root) return;
        if (platform::MainQueue::isMainThread()) {
          dismissRootContainer(root, false);
        } else {
          platform::mainQueue()->async([root] { dismissRootContainer(root, false); });
        }
      });
  // The run's own window goes while the application goes on (a host's
  // window closed, a screen widget destroyed): the person left the run. It
  // stops, its screen goes at once as above, and the host hears onUserExit
  // on a later turn, not inside the toolkit's close. Another window's close
  // leaves the run alone. Posted on the main thread.
  windowObserver_ = center->addObserver(
      platform::ApplicationNotifications::windowWillClose, nullptr,
      [task = std::weak_ptr<StartUpTask>(startUpTask_),
       run = currentRun_](const platform::Notification& notification) {
        auto ended = run->withLock([&](auto& current) {
          const auto root = current.screen.lock();
          return root && showsIn(*root, notification.object) ? std::exchange(current, {})
                                                             : CurrentRun{};
        });
        const auto root = ended.screen.lock();
        if (!root) return;
        if (auto current = task.lock()) current->stopCurrent();
        dismissRootContainer(root, false);
        tellRunLeft(std::move(ended.callbacks));
      });
}

// The run's task uses this container: it must end before the members go.
SharedContainer::~SharedContainer() {
  platform::NotificationCenter::defaultCenter()->removeObserver(terminationObserver_);
  platform::NotificationCenter::defaultCenter()->removeObserver(windowObserver_);
  startUpTask_->stopAndJoin();
  // The run's containers hold the manager that caches them: the cycle ends
  // with this container.
  manager()->reset(flow());
}

Factory<SDKToken> SharedContainer::sdkToken() const {
  return makeFactory<SDKToken>(
      "sdkToken", []() -> SDKToken { platform::fatalError("Failed to process SDK Token"); });
}

Factory<std::shared_ptr<const portica::SdkParameters>> SharedContainer::sdkParameters() const {
  return makeFactory<std::shared_ptr<const portica::SdkParameters>>(
      "sdkParameters", [] { return std::make_shared<const DummyParameters>(); });
}

Factory<std::shared_ptr<const portica::Callbacks>> SharedContainer::callbacks() const {
  return makeFactory<std::shared_ptr<const portica::Callbacks>>(
             "callbacks",
             [] {
               return std::make_shared<const portica::Callbacks>(
                   [](const portica::Callbacks::CaptureResults&) {},
                   [](const portica::IdvError&) {}, [](portica::UserAction) {});
             })
      .scope(flow());
}

Factory<std::optional<portica::Theme>> SharedContainer::theme() const {
  return makeFactory<std::optional<portica::Theme>>("theme", [] { return std::nullopt; });
}

Factory<std::optional<std::string>> SharedContainer::resolvedFontName() const {
  return makeFactory<std::optional<std::string>>("resolvedFontName", [] { return std::nullopt; });
}

Factory<std::string> SharedContainer::tokenFontFamily() const {
  return makeFactory<std::string>(
      "tokenFontFamily", [] { return std::string(tokenry::FontTokens::fontFamilySans()); });
}

// The builders run while their factory resolves, so they may use `this`.
Factory<std::shared_ptr<CommonContainer>> SharedContainer::commonContainer() const {
  return makeFactory<std::shared_ptr<CommonContainer>>(
             "commonContainer",
             [this] {
               auto callbacks = this->callbacks()();
               auto token = sdkToken()();
               auto parameters = sdkParameters()();
               return std::make_shared<CommonContainer>(
                   manager(), std::move(token), std::move(parameters),
                   static_cast<bool>(callbacks->onMedia()),
                   static_cast<bool>(callbacks->onAnalytics()), callbacks->onAnalytics(),
                   callbacks->biometricsTokenHandler());
             })
      .scope(flow());
}

Factory<std::shared_ptr<CoreContainer>> SharedContainer::coreContainer() const {
  return makeFactory<std::shared_ptr<CoreContainer>>(
             "coreContainer",
             [this] {
               auto common = commonContainer()();
               auto permissions = permissionsContainer()();
               auto callbacks = this->callbacks()();
               auto parameters = sdkParameters()();
               return std::make_shared<CoreContainer>(manager(), std::move(common),
                                                      std::move(permissions), std::move(callbacks),
                                                      std::move(parameters));
             })
      .scope(flow());
}

Factory<std::shared_ptr<PermissionsContainer>> SharedContainer::permissionsContainer() const {
  return makeFactory<std::shared_ptr<PermissionsContainer>>(
             "permissionsContainer",
             [this] {
               // The run's own common container, never a later run's.
               auto common = commonContainer()();
               return std::make_shared<PermissionsContainer>(
                   manager(), [common] { return common->analyticsTracker()(); });
             })
      .scope(flow());
}

}  // namespace core
