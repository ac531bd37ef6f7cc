#pragma once
// Past crashes of an executable as systemd-coredump records them in the
// journal: one entry per crash, with the signal and, in its message, the
// stack trace of every thread. Each read hands out the crashes newer than
// the newest one handed out before, whose time is kept in the settings.
// Without systemd-coredump (or a journal this user may read) there are
// none. New crashes are never announced: a crash ends the process that
// would hear of it, so subscribers are kept by nobody.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/diagnostics/crash_diagnostics.h"
#include "platform/settings/user_defaults.h"

namespace platform {

class JournalCrashDiagnostics : public CrashDiagnosticsSource {
 public:
  // executable: whose crashes count (as systemd-coredump names it, the
  // resolved path); settings and settingsKey: where the time of the newest
  // crash handed out is kept (microseconds since the epoch), no settings
  // meaning the standard store as it is at each read; journalFiles:
  // the journal files to read, none for the system's journal.
  JournalCrashDiagnostics(std::filesystem::path executable, std::shared_ptr<UserDefaults> settings,
                          std::string settingsKey,
                          std::vector<std::filesystem::path> journalFiles = {});

  // One payload with the new crashes, oldest first; none when there are no
  // new ones.
  std::vector<DiagnosticPayload> pastDiagnosticPayloads() const override;
  void addSubscriber(std::weak_ptr<CrashDiagnosticsSubscriber>) override {}
  void removeSubscriber(const CrashDiagnosticsSubscriber*) override {}

 private:
  std::filesystem::path executable_;
  std::shared_ptr<UserDefaults> settings_;
  std::string settingsKey_;
  std::vector<std::filesystem::path> journalFiles_;
  // A read and the update of the last time it hands out are one step.
  mutable std::mutex mutex_;
};

// A systemd-coredump entry's fields (name to value) as a crash: the signal's
// name as termination reason (COREDUMP_SIGNAL_NAME, else from
// COREDUMP_SIGNAL), and the stack trace of MESSAGE as a call-stack tree in
// JSON: {"callStackPerThread": true, "callStacks": [{"threadAttributed",
// "callStackRootFrames"}]}, the crashing thread first and attributed, each
// frame nesting its caller in "subFrames" and naming its module in
// "binaryName".
CrashDiagnostic coredumpCrashDiagnostic(const std::map<std::string, std::string>& fields);

}  // namespace platform
