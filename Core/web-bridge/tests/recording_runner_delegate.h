/*
 * Gives runner tests a delegate whose history they can read back. Each overridden operation passes
 * its name and argument to one private helper, which appends an entry to a single list. Tests
 * drive the runner, then compare the list of names or look up the first entry of an operation.
 * Nothing locks the list, so recording and reading belong on one thread, and no method removes
 * entries, so later checks still see the earlier calls.
 */
#pragma once
// A runner delegate that records every call in order, with its argument.

#include <optional>
#include <string>
#include <vector>

#include "Core/web-bridge/capture_sdk_runner.h"

namespace core::bridge_testing {

// An entry fills at most one of body and text; operations without an argument leave both empty.
struct RunnerDelegateCall {
  // The operation's name ("didFinishModule", ...).
  std::string operation;
  // Empty in two cases: the operation has no untyped argument, or the runner passed nullopt for
  // it.
  std::optional<UntypedValue> body;
  // The strings of the link and biometric operations, joined by " ".
  std::string text;
};

class RecordingRunnerDelegate final : public CaptureSDKRunnerDelegate {
 public:
  std::vector<RunnerDelegateCall> calls;

  // Names only, in order of arrival and with repeats, so comparing the whole list also proves that
  // nothing else was called.
  std::vector<std::string> operations() const {
    std::vector<std::string> names;
    for (const auto& call : calls) names.push_back(call.operation);
    return names;
  }
  // The first call of the operation, if any.
  const RunnerDelegateCall* first(const std::string& operation) const {
    // The result points into the list, so a further recorded call may move the entries and leave
    // it dangling: use it before the main queue runs again.
    for (const auto& call : calls) {
      if (call.operation == operation) return &call;
    }
    // Null means not called so far, which lets a wait use this lookup as its condition.
    return nullptr;
  }

  void didFailBootstrapping(std::optional<UntypedValue> error) override {
    record("didFailBootstrapping", std::move(error));
  }
  void didFinishModule(std::optional<UntypedValue> options) override {
    record("didFinishModule", std::move(options));
  }
  void didError(std::optional<UntypedValue> error) override {
    record("didError", std::move(error));
  }
  void didFailWithUnsupportedModule(std::optional<UntypedValue> error) override {
    record("didFailWithUnsupportedModule", std::move(error));
  }
  void didStartCrossDevice() override { record("didStartCrossDevice"); }
  void didNavigateToExternalLink(const platform::URL& url, portica::LinkTarget target) override {
    // The address comes first, then the target's raw value, with one space between them.
    record("didNavigateToExternalLink", std::nullopt,
           url.absoluteString() + " " + std::string(platform::rawValue(target)));
  }
  void didFinishBootstrapping() override { record("didFinishBootstrapping"); }
  void didTriggerExit() override { record("didTriggerExit"); }
  void didSendAnalyticsV2(std::optional<UntypedValue> analyticsData) override {
    record("didSendAnalyticsV2", std::move(analyticsData));
  }
  void didReceiveOnMediaPayload(std::optional<UntypedValue> payload) override {
    record("didReceiveOnMediaPayload", std::move(payload));
  }
  void didGenerateBiometricToken(const std::string& customerUserHash,
                                 const std::string& encryptedBiometricToken) override {
    // The hash comes before the token: "u1" and "t1" are kept as "u1 t1".
    record("didGenerateBiometricToken", std::nullopt,
           customerUserHash + " " + encryptedBiometricToken);
  }
  void didRequestBiometricToken(const std::string& customerUserHash) override {
    record("didRequestBiometricToken", std::nullopt, customerUserHash);
  }
  void didReceivePermissionDenied(std::optional<UntypedValue> data) override {
    record("didReceivePermissionDenied", std::move(data));
  }

 private:
  // Both defaults let an operation without an argument pass just its name, while the link and
  // biometric ones pass nullopt to reach the text.
  void record(std::string operation, std::optional<UntypedValue> body = std::nullopt,
              std::string text = {}) {
    calls.push_back({std::move(operation), std::move(body), std::move(text)});
  }
};

}  // namespace core::bridge_testing
