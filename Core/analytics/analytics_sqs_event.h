#pragma once
// What is handed to the analytics upload. Only the payload is sent; the kind
// never reaches the wire.

#include <variant>

#include "Core/foundation/json.h"

namespace core {

struct AnalyticsSQSEvent {
  struct Log {
    JSON payload;
  };
  struct CrashLog {
    JSON payload;
  };
  struct Event {
    JSON payload;
  };

  std::variant<Log, CrashLog, Event> value;

  static AnalyticsSQSEvent log(JSON payload) { return {Log{std::move(payload)}}; }
  static AnalyticsSQSEvent crashLog(JSON payload) { return {CrashLog{std::move(payload)}}; }
  static AnalyticsSQSEvent event(JSON payload) { return {Event{std::move(payload)}}; }

  const JSON& payload() const {
    return std::visit([](const auto& kind) -> const JSON& { return kind.payload; }, value);
  }
};

}  // namespace core
