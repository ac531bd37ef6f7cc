#include "platform/diagnostics/crash_diagnostics.h"

namespace platform {

namespace {

struct NoCrashDiagnostics : CrashDiagnosticsSource {
  std::vector<DiagnosticPayload> pastDiagnosticPayloads() const override { return {}; }
  void addSubscriber(std::weak_ptr<CrashDiagnosticsSubscriber>) override {}
  void removeSubscriber(const CrashDiagnosticsSubscriber*) override {}
};

}  // namespace

const std::shared_ptr<CrashDiagnosticsSource>& CrashDiagnosticsSource::shared() {
  static const auto* source =
      new std::shared_ptr<CrashDiagnosticsSource>(std::make_shared<NoCrashDiagnostics>());
  return *source;
}

}  // namespace platform
