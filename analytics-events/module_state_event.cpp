/*
 * Implements the module state event on top of AnalyticsEventBase: the constructor splits its
 * arguments between the base and four members of its own. Copying and encoding go through
 * overrides, so code that holds an AnalyticsEvent can clone it without knowing the concrete type.
 */
#include "analytics-events/module_state_event.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

// The base is constructed before the members, and by then identifier and eventMetadata have been
// moved from, so a later initialiser must not read those parameters.
ModuleStateEvent::ModuleStateEvent(std::string identifier,
                                   std::optional<EventMetadata> eventMetadata, bool customerFacing,
                                   std::optional<EventType> eventType, State state,
                                   std::optional<std::string> stateReason,
                                   std::optional<ErrorInfo> errorInfo, ModuleInfo moduleInfo)
    : AnalyticsEventBase(std::move(identifier), std::move(eventMetadata), customerFacing,
                         eventType),
      state_(state),
      stateReason_(std::move(stateReason)),
      errorInfo_(std::move(errorInfo)),
      moduleInfo_(std::move(moduleInfo)) {}

std::unique_ptr<AnalyticsEvent> ModuleStateEvent::clone() const {
  return std::make_unique<ModuleStateEvent>(*this);
}

void ModuleStateEvent::encodeFields(platform::KeyedEncodingContainer& object) const {
  detail::encodeMembers(object, *this, platform::field("state", &ModuleStateEvent::state_),
                        platform::field("stateReason", &ModuleStateEvent::stateReason_),
                        platform::field("errorInfo", &ModuleStateEvent::errorInfo_),
                        platform::field("moduleInfo", &ModuleStateEvent::moduleInfo_));
}

}  // namespace eventline
