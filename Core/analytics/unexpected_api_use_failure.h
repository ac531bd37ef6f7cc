#pragma once
// Stops the process when a caller breaks the kit's programming contract.

#include <source_location>

#include "Core/analytics/log_message.h"

namespace core {

// Writes the message with the place of the misuse ("Core/x.cpp:12") to
// standard error and aborts; never returns.
[[noreturn]] void unexpectedAPIUseFailure(
    LogMessageProducer message, std::source_location location = std::source_location::current());

}  // namespace core
