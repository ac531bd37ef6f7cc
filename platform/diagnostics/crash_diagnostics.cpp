/*
 * Creates the process's crash source on first use, reading the system's journal for the running
 * executable.
 */
#include "platform/diagnostics/crash_diagnostics.h"

#include <filesystem>
#include <system_error>

#include "platform/diagnostics/journal_crash_diagnostics.h"

namespace platform {

const std::shared_ptr<CrashDiagnosticsSource>& CrashDiagnosticsSource::shared() {
  // Never deleted, so the reference stays valid while statics are destroyed. A failed read_symlink
  // leaves an empty path.
  static const auto* source = [] {
    std::error_code error;
    // As systemd-coredump names it: the executable's resolved path.
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return new std::shared_ptr<CrashDiagnosticsSource>(std::make_shared<JournalCrashDiagnostics>(
        std::move(executable), nullptr, "PralixUDKey_lastCrashReportTime"));
  }();
  return *source;
}

}  // namespace platform
