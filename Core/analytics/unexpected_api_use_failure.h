#pragma once
// Stops the process when a caller breaks the kit's programming contract.

#include "Core/analytics/source_location.h"

#include "Core/analytics/log_message.h"

namespace core {

// Writes the message with the place of the misuse ("Core/x.cpp:12") to
// standard error and aborts; never returns.
[[noreturn]] void unexpectedAPIUseFailure(LogMessageProducer message,
                                          SourceLocation location = SourceLocation::current());

}  // namespace core
