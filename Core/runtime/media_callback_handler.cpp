/*
 * Wraps the integrator's media callback between two analytics events. The analytics module is
 * resolved once from the module name at construction and reused for each media result. The
 * callback runs synchronously on the calling thread, while each event is built there and then
 * tracked from a global queue.
 */
#include "Core/runtime/media_callback_handler.h"

#include <array>
#include <string_view>
#include <utility>

#include "Core/network/json_utilities.h"
#include "analytics-events/media_callback_event.h"
#include "module-contracts/capture_module.h"
#include "platform/dispatch/concurrent_queue.h"

namespace core {
namespace {

using eventline::AnalyticsModule;
using eventline::MediaCallbackEvent;

// Analytics modules by case name, which is the capture module's raw value
// where both know a module.
#define CORE_ANALYTICS_MODULE_BY_NAME(name, rawValue) \
  std::pair<std::string_view, AnalyticsModule>{#name, AnalyticsModule::name},
// The case list expands to one name and value pair per analytics module, and the array deduces its
// size from them, so a case added to the list is found without a change here.
constexpr std::array kAnalyticsModulesByName{
    EVENTLINE_ANALYTICS_MODULE_CASES(CORE_ANALYTICS_MODULE_BY_NAME)};
#undef CORE_ANALYTICS_MODULE_BY_NAME

}  // namespace

// A name must pass two tests: it is a capture module's raw value, and an analytics case has the
// same spelling. A name that only analytics knows therefore still gives facePhoto.
AnalyticsModule MediaCallbackHandler::analyticsModule(const std::string& moduleName) {
  if (platform::fromRawValue<covenary::CaptureModule>(moduleName)) {
    for (const auto& [name, module] : kAnalyticsModulesByName) {
      if (name == moduleName) return module;
    }
  }
  return AnalyticsModule::facePhoto;
}

MediaCallbackHandler::MediaCallbackHandler(
    std::shared_ptr<const AnalyticsTrackerProtocol> analyticsTracker, const std::string& moduleName,
    portica::Callbacks::OnMedia onMedia)
    : analyticsTracker_(std::move(analyticsTracker)),
      module_(analyticsModule(moduleName)),
      onMedia_(std::move(onMedia)) {}

void MediaCallbackHandler::handleMedia(const portica::MediaResult& media) {
  if (!onMedia_) return;
  const auto& file = media.mediaFile();
  // Capturing by reference is sound because report is only called before handleMedia returns. The
  // queued closure instead owns its tracker and event, so it can outlive both this call and the
  // handler.
  const auto report = [&](MediaCallbackEvent::Status status) {
    // Each event travels on its own, so the module's thread does not build
    // the analytics context.
    auto event = std::make_shared<const MediaCallbackEvent>(
        "MediaCallbackTriggered", std::nullopt, false, eventline::EventType::essential, module_,
        std::nullopt,
        eventline::FileInfo(eventline::FileInfo::FileType::file, file.fileType,
                            sizeInKB(file.fileData), std::nullopt),
        status);
    platform::globalQueue()->async(
        [tracker = analyticsTracker_, event = std::move(event)] { tracker->track(*event); });
  };
  report(MediaCallbackEvent::Status::started);
  onMedia_(media);
  // Reached only when the callback returns normally. The two events are queued separately, and
  // nothing here makes the second wait for the first to be tracked.
  report(MediaCallbackEvent::Status::completed);
}

}  // namespace core
