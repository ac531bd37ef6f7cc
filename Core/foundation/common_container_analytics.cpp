// Placeholder definitions; replaced as the container is built.

#include "Core/foundation/common_container.h"
#include "platform/coding/fatal_error.h"

namespace core {

// The label is an argument of the factory, not of this accessor. The process stops before a label
// can be passed.
platform::di::ParameterFactory<LoggerLabel, std::shared_ptr<const Logging>>
CommonContainer::logger() const {
  platform::fatalError("CommonContainer::logger is not built yet");
}

platform::di::Factory<std::shared_ptr<const AnalyticsTrackerProtocol>>
CommonContainer::analyticsTracker() const {
  platform::fatalError("CommonContainer::analyticsTracker is not built yet");
}

// The pointer is not to const, because setCurrentModuleInfo changes the provider; the logger and
// the tracker above are const.
platform::di::Factory<std::shared_ptr<CurrentModuleInfoProviding>>
CommonContainer::currentModuleInfoProvider() const {
  platform::fatalError("CommonContainer::currentModuleInfoProvider is not built yet");
}

}  // namespace core
