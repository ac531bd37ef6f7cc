#pragma once
// One log record: what a log call hands to the printers. Records are never
// turned into text lines; each printer decides what to do with them.

#include <cstdint>
#include <exception>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "Core/analytics/logger_label.h"
#include "Core/foundation/untyped_value.h"
#include "analytics-events/module_info.h"
#include "platform/coding/date.h"
#include "platform/coding/raw_value.h"

namespace core {

#define CORE_LOG_LEVEL_CASES(X) \
  X(debug)                      \
  X(info)                       \
  X(warning)                    \
  X(error)                      \
  X(fatal)

struct PrintableLog {
  enum class Level { CORE_LOG_LEVEL_CASES(PLATFORM_ENUM_CASE) };

  // Where the call was made.
  struct Place {
    // The deliverable, a slash and the file's name: "Core/capture_run.cpp".
    std::string file;
    // The calling function's signature as the compiler names it.
    std::string function;
    std::uint64_t line = 0;

    // The place of a call site. The file keeps only the kit deliverable's
    // name ("Core", "Umbrix") before the file's name, or for code outside
    // the kit the file's folder, so no build path leaves the device.
    static Place from(const std::source_location& location);
  };

  Place place;
  Level level = Level::debug;
  std::string log;
  std::vector<LoggerLabel> labels;
  // The caller's metadata, then the error's for keys the caller left out.
  UntypedMap metadata;
  // The error passed to the call, unchanged; null when none was.
  std::exception_ptr error;
  platform::Date generatedAt;
  // The module that was running when the call was made.
  std::optional<eventline::ModuleInfo> moduleInfo;
};

PLATFORM_RAW_VALUES(PrintableLog::Level, CORE_LOG_LEVEL_CASES)

// The file of a call site as a record shows it ("Core/capture_run.cpp").
std::string logFileName(std::string_view sourcePath);

}  // namespace core
