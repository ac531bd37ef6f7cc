/*
 * Defines an event that carries a state, an optional reason, optional error details and the module
 * concerned. The states come from one case list that also supplies their raw strings. A holder can
 * duplicate the event through clone, and encodeFields provides the members specific to it.
 */
#pragma once
// That one module of the flow started, was interrupted, completed, was
// unsupported or was left.

#include <memory>
#include <optional>
#include <string>

#include "analytics-events/analytics_event_base.h"
#include "analytics-events/error_info.h"
#include "analytics-events/module_info.h"
#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {

#define EVENTLINE_MODULE_STATE_CASES(X) \
  X(started, "Started")                 \
  X(interrupted, "Interrupted")         \
  X(completed, "Completed")             \
  X(unsupported, "Unsupported")         \
  X(exited, "Exited")

// Meant to be sent as an essential event.
class ModuleStateEvent final : public AnalyticsEventBase {
 public:
  enum class State { EVENTLINE_MODULE_STATE_CASES(PLATFORM_ENUM_CASE) };

  // The signature doesn't tie the arguments to each other: errorInfo can accompany any state, and
  // stateReason can be absent for any state.
  ModuleStateEvent(std::string identifier, std::optional<EventMetadata> eventMetadata,
                   bool customerFacing, std::optional<EventType> eventType, State state,
                   std::optional<std::string> stateReason, std::optional<ErrorInfo> errorInfo,
                   ModuleInfo moduleInfo);

  std::unique_ptr<AnalyticsEvent> clone() const override;

 private:
  // A virtual call made through the base class checks access there, so this override can stay
  // private.
  void encodeFields(platform::KeyedEncodingContainer& object) const override;

  State state_;
  std::optional<std::string> stateReason_;
  std::optional<ErrorInfo> errorInfo_;
  ModuleInfo moduleInfo_;
};

PLATFORM_RAW_VALUES(ModuleStateEvent::State, EVENTLINE_MODULE_STATE_CASES)

}  // namespace eventline
