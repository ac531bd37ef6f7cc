/*
 * Decides what a permission gate shows and reports its steps to analytics. On appearing,
 * refreshPermissionStatus reads the status and updateViewState derives the view state from it. An
 * undetermined status yields a primer whose button calls requestPermission, and the answer comes
 * back on the main queue through updateViewState again. permissionAuthStatus_ is the input shared
 * by these steps, so it has to be set before the view state is derived or an event is built.
 */
#include "Core/ui/screens/permissions_wrapper_view_model.h"

#include <atomic>
#include <unordered_set>
#include <utility>

#include "Core/ui/components/pralix_button_state.h"
#include "analytics-events/permissions_button_events.h"
#include "analytics-events/permissions_screen_events.h"
#include "analytics-events/permissions_state_event.h"
#include "platform/dispatch/main_queue.h"

namespace core {
namespace {

using Status_ = PermissionAuthorisationStatus;
using EventPermission = eventline::Permission;

// Restricted and denied are reported alike, and a value outside the enumerators also counts as
// denied.
EventPermission::PermissionStatus eventStatus(PermissionAuthorisationStatus status) {
  switch (status) {
    case Status_::granted:
      return EventPermission::PermissionStatus::granted;
    case Status_::undetermined:
      return EventPermission::PermissionStatus::unset;
    case Status_::denied:
    case Status_::restricted:
      return EventPermission::PermissionStatus::denied;
  }
  return EventPermission::PermissionStatus::denied;
}

EventPermission entry(EventPermission::PermissionType type, PermissionAuthorisationStatus status) {
  return EventPermission(type, eventStatus(status), std::nullopt, std::nullopt);
}

// A set keeps no order and merges equal entries, so an event cannot rely on the camera coming
// before the microphone.
std::unordered_set<EventPermission> asSet(const std::vector<EventPermission>& entries) {
  return {entries.begin(), entries.end()};
}

}  // namespace

// The model has to be owned by a shared_ptr: without one weak_from_this gives an empty pointer,
// and both the primer's button and the answer to a request would do nothing.
std::shared_ptr<PermissionsWrapperViewModel> PermissionsWrapperViewModel::make(
    Permission permission, std::shared_ptr<const PermissionsManaging> permissionsManager,
    GetCameraSession getCameraSession,
    std::shared_ptr<const AnalyticsTrackerProtocol> analyticsTracker,
    std::shared_ptr<const PrimerTranslations> translations) {
  return std::shared_ptr<PermissionsWrapperViewModel>(new PermissionsWrapperViewModel(
      permission, std::move(permissionsManager), std::move(getCameraSession),
      std::move(analyticsTracker), std::move(translations)));
}

PermissionsWrapperViewModel::PermissionsWrapperViewModel(
    Permission permission, std::shared_ptr<const PermissionsManaging> permissionsManager,
    GetCameraSession getCameraSession,
    std::shared_ptr<const AnalyticsTrackerProtocol> analyticsTracker,
    std::shared_ptr<const PrimerTranslations> translations)
    : permissionsManager_(std::move(permissionsManager)),
      getCameraSession_(std::move(getCameraSession)),
      analyticsTracker_(std::move(analyticsTracker)),
      permission_(permission),
      translations_(std::move(translations)) {}

// Meant to be called on each appearance. A granted gate returns early because another pass would
// open a new session in place of the shown one, and a primer because it would be rebuilt and its
// intro event sent twice. In any other state the status is read afresh, so a permission granted
// elsewhere after a refusal is picked up when the view appears again.
void PermissionsWrapperViewModel::refreshPermissionStatus() {
  const auto& state = viewState();
  if (std::holds_alternative<Granted>(state) || std::holds_alternative<Undetermined>(state)) {
    return;
  }
  permissionAuthStatus_ = permissionsManager_->permissionStatus(permission_);
  updateViewState();
  // The branch follows the status, not the view state. A granted permission whose session could
  // not be opened shows as denied but is tracked as a status, not as an intro.
  if (permissionAuthStatus_ == Status_::undetermined) {
    trackIntroScreen();
  } else {
    trackPermissionStatus();
  }
}

// The button event is sent before asking, so it carries the status from before the answer.
void PermissionsWrapperViewModel::requestPermission() {
  trackRequestButton();
  // A manager may answer twice; only a request's first answer counts.
  auto answered = std::make_shared<std::atomic<bool>>(false);
  // The weak pointer lets a pending request outlive the gate without keeping it alive.
  permissionsManager_->request(permission_, [weak = weak_from_this(), answered](bool granted) {
    // exchange returns the old value: the first answer sees false and goes on, a second sees true
    // and leaves. Being atomic, this holds even if the two arrive on different threads.
    if (answered->exchange(true)) return;
    // The status and view state are changed on the main queue. The model is locked only there, so
    // this step never makes another thread its last owner.
    platform::mainQueue()->async([weak, granted] {
      auto self = weak.lock();
      if (!self) return;
      // A second request's grant (a double tap) must not open the camera
      // again under the session shown.
      if (granted && self->permissionAuthStatus_ == Status_::granted) return;
      // Only a repeated grant is dropped above. A refusal is applied whatever came before, and a
      // grant after a refusal opens the gate.
      self->permissionAuthStatus_ = granted ? Status_::granted : Status_::denied;
      self->updateViewState();
    });
  });
}

// Starts from denied and replaces it only on success, so a refusal, an empty session function, a
// null session and an exception all end in the same state. Granted needs a session for every
// permission, so a gate for the microphone alone must also supply a function that returns one.
void PermissionsWrapperViewModel::updateViewState() {
  ViewState next = Denied{};
  switch (permissionAuthStatus_) {
    case Status_::granted:
      try {
        // Called on every pass: the model keeps no session but the one shown.
        if (auto session = getCameraSession_ ? getCameraSession_() : nullptr) {
          next = Granted{std::move(session)};
        }
      } catch (...) {
        // A camera that cannot be opened reads as a refusal; the caller hears
        // of it through its denial closure, so nothing is logged here.
      }
      break;
    case Status_::denied:
    case Status_::restricted:
      break;
    case Status_::undetermined:
      next = Undetermined{makeIntroState()};
      break;
  }
  // Set once, at the end, so observers never see an intermediate state.
  viewState_.set(std::move(next));
}

// The texts may be for a narrower permission than the gate's, but the button still requests the
// gate's own.
Status::ViewState PermissionsWrapperViewModel::makeIntroState() {
  auto content = primerContent(primerPermission(), translations_);
  // Held weakly: the state lives in this model, so a strong hold would keep
  // a gate left on the primer alive for ever.
  PralixButtonState button(true, std::move(content.buttonTitle), false, std::nullopt, true,
                           [weak = weak_from_this()] {
                             if (auto self = weak.lock()) self->requestPermission();
                           });
  return Status::ViewState{std::move(content.title),
                           std::move(content.subtitle),
                           std::move(content.leadingIcon),
                           std::move(content.trailingIcon),
                           std::move(content.banner),
                           std::move(button),
                           std::nullopt,
                           false};
}

// Narrows the combined primer to what is still missing: with the camera granted and the microphone
// undetermined, the user reads only about the microphone. Both parts are read from the manager,
// because the stored status describes the pair as a whole.
Permission PermissionsWrapperViewModel::primerPermission() const {
  if (permission_ != Permission::cameraAndMicrophone) return permission_;
  if (permissionsManager_->permissionStatus(Permission::camera) == Status_::granted) {
    return Permission::microphone;
  }
  if (permissionsManager_->permissionStatus(Permission::microphone) == Status_::granted) {
    return Permission::camera;
  }
  return Permission::cameraAndMicrophone;
}

// For the combined permission the parts are read separately at the time of the event, so a granted
// camera and an undetermined microphone are reported as granted and unset. The other cases use the
// stored status, which must therefore be up to date before tracking.
std::vector<eventline::Permission> PermissionsWrapperViewModel::analyticsPermissions() const {
  using Type = EventPermission::PermissionType;
  switch (permission_) {
    case Permission::microphone:
      return {entry(Type::microphone, permissionAuthStatus_)};
    case Permission::camera:
      return {entry(Type::camera, permissionAuthStatus_)};
    case Permission::cameraAndMicrophone:
      return {
          entry(Type::camera, permissionsManager_->permissionStatus(Permission::camera)),
          entry(Type::microphone, permissionsManager_->permissionStatus(Permission::microphone))};
    case Permission::nfc:
      return {entry(Type::nfc, permissionAuthStatus_)};
    case Permission::internet:
      return {entry(Type::internetUsage, permissionAuthStatus_)};
    case Permission::storage:
      return {entry(Type::storage, permissionAuthStatus_)};
    case Permission::photoLibrary:
      return {entry(Type::photoLibrary, permissionAuthStatus_)};
  }
  return {};
}

// The tracker returns at once on the main thread and does its work
// elsewhere, so the events are handed over here, in the order of the steps.

void PermissionsWrapperViewModel::trackIntroScreen() const {
  analyticsTracker_->track(eventline::PermissionsIntroScreenEvent(
      "PermissionsIntroScreen", std::nullopt, true, eventline::EventType::behavioural,
      eventline::AnalyticsScreenName::intro, eventline::AnalyticsModule::permissions,
      asSet(analyticsPermissions())));
}

void PermissionsWrapperViewModel::trackRequestButton() const {
  analyticsTracker_->track(eventline::PermissionsIntroButtonEvent(
      "PermissionsRequestButton", std::nullopt, false, eventline::EventType::behavioural,
      eventline::AnalyticsButtonName::permissionsRequest, eventline::AnalyticsModule::permissions,
      eventline::AnalyticsScreenName::intro, std::nullopt, asSet(analyticsPermissions())));
}

void PermissionsWrapperViewModel::trackPermissionStatus() const {
  // refreshPermissionStatus already sends an undetermined status to the intro event. The check
  // keeps that rule for any other caller.
  if (permissionAuthStatus_ == Status_::undetermined) return;
  analyticsTracker_->track(eventline::PermissionsStateEvent(
      "PermissionsStatus", std::nullopt, false, eventline::EventType::essential,
      asSet(analyticsPermissions()), std::nullopt));
}

}  // namespace core
