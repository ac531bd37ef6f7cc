#pragma once
// The interface every part of the kit logs through. A call takes the
// message (a callable run once on the caller's thread), optional metadata
// and, for the error and fatal calls that carry one, the error; the place of
// the call comes from the call site:
//
//   logger->warning([&] { return "Retrying " + path; });
//   logger->error(std::current_exception(), [] { return "Upload failed"; });
//
// Logging never fails and never blocks on the printers.

#include <exception>
#include <source_location>
#include <utility>

#include "Core/analytics/log_message.h"
#include "Core/analytics/printable_log.h"
#include "Core/foundation/untyped_value.h"

namespace core {

class Logging {
 public:
  using Level = PrintableLog::Level;

  virtual ~Logging() = default;

  // Every operation below lands here; `error` is null when the call has none.
  virtual void log(Level level, std::exception_ptr error, LogMessageProducer message,
                   UntypedMap metadata, std::source_location location) const = 0;

  void debug(LogMessageProducer message, UntypedMap metadata = {},
             std::source_location location = std::source_location::current()) const {
    log(Level::debug, nullptr, message, std::move(metadata), location);
  }
  void info(LogMessageProducer message, UntypedMap metadata = {},
            std::source_location location = std::source_location::current()) const {
    log(Level::info, nullptr, message, std::move(metadata), location);
  }
  void warning(LogMessageProducer message, UntypedMap metadata = {},
               std::source_location location = std::source_location::current()) const {
    log(Level::warning, nullptr, message, std::move(metadata), location);
  }
  void error(LogMessageProducer message, UntypedMap metadata = {},
             std::source_location location = std::source_location::current()) const {
    log(Level::error, nullptr, message, std::move(metadata), location);
  }
  void error(std::exception_ptr error, LogMessageProducer message, UntypedMap metadata = {},
             std::source_location location = std::source_location::current()) const {
    log(Level::error, std::move(error), message, std::move(metadata), location);
  }
  void fatal(std::exception_ptr error, LogMessageProducer message, UntypedMap metadata = {},
             std::source_location location = std::source_location::current()) const {
    log(Level::fatal, std::move(error), message, std::move(metadata), location);
  }
  void fatal(LogMessageProducer message, UntypedMap metadata = {},
             std::source_location location = std::source_location::current()) const {
    log(Level::fatal, nullptr, message, std::move(metadata), location);
  }
};

}  // namespace core
