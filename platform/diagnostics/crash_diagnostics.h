#pragma once
// The crash diagnostics the system keeps for the application: payloads of
// past crashes, and subscribers told of new ones. On Linux they are
// systemd-coredump's journal entries (journal_crash_diagnostics.h); where
// the system keeps none the source is empty. Tests inject their own.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/coding/data.h"

namespace platform {

struct CrashDiagnostic {
  std::optional<std::string> terminationReason;
  // The call-stack tree as JSON bytes.
  Data callStackTree;
};

struct DiagnosticPayload {
  std::vector<CrashDiagnostic> crashDiagnostics;
};

class CrashDiagnosticsSubscriber {
 public:
  virtual ~CrashDiagnosticsSubscriber() = default;
  // Called on a thread of the source's choosing.
  virtual void didReceive(const std::vector<DiagnosticPayload>& payloads) = 0;
};

class CrashDiagnosticsSource {
 public:
  virtual ~CrashDiagnosticsSource() = default;
  virtual std::vector<DiagnosticPayload> pastDiagnosticPayloads() const = 0;
  // The source holds subscribers weakly.
  virtual void addSubscriber(std::weak_ptr<CrashDiagnosticsSubscriber> subscriber) = 0;
  virtual void removeSubscriber(const CrashDiagnosticsSubscriber* subscriber) = 0;

  // The process's source: the journal's crashes of this executable, the
  // last one handed out kept in the standard settings.
  static const std::shared_ptr<CrashDiagnosticsSource>& shared();
};

}  // namespace platform
