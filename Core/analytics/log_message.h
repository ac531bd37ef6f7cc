#pragma once
// The message of a log call. Callers pass a callable that makes it; the
// logger runs it once, on the caller's thread, during the call:
//
//   logger.error(error, [&] { return "Upload of " + name + " failed"; });
//   logger.debug("Crash diagnostics started collecting diagnostics");

#include <string>
#include <type_traits>
#include <utility>

namespace core {

struct LogMessage {
  std::string value;

  LogMessage(std::string value) : value(std::move(value)) {}
  LogMessage(const char* value) : value(value) {}
  const std::string& description() const { return value; }
  bool operator==(const LogMessage&) const = default;
};

// Refers to the callable (or text) it was made from without owning it, so
// it is valid only while the call it was passed to runs; passing it costs
// no allocation.
class LogMessageProducer {
 public:
  template <class F>
  requires(std::is_invocable_r_v<LogMessage, F&> &&
           !std::is_same_v<std::remove_cvref_t<F>, LogMessageProducer>) LogMessageProducer(F&& make)
      : object_(&make), call_([](const void* object) -> LogMessage {
          return (*static_cast<std::remove_reference_t<F>*>(const_cast<void*>(object)))();
        }) {}

  LogMessageProducer(const char* text)
      : object_(text), call_([](const void* object) -> LogMessage {
          return LogMessage(static_cast<const char*>(object));
        }) {}

  LogMessage operator()() const { return call_(object_); }

 private:
  const void* object_;
  LogMessage (*call_)(const void*);
};

}  // namespace core
