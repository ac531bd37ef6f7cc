/*
 * Joins the produced message and the caller's place, as in "text (Core/x.cpp:12)", and passes the
 * result to the platform's fatal error.
 */
#include "Core/analytics/unexpected_api_use_failure.h"

#include <string>

#include "Core/analytics/printable_log.h"
#include "platform/coding/fatal_error.h"

namespace core {

void unexpectedAPIUseFailure(LogMessageProducer message, std::source_location location) {
  const auto place = PrintableLog::Place::from(location);
  platform::fatalError(message().value + " (" + place.file + ":" + std::to_string(place.line) +
                       ")");
}

}  // namespace core
