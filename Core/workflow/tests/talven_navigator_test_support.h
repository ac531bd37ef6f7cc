#pragma once
// Driving the workflow navigator as the main loop does, against the local
// service through the kit's own API client, consent check and run
// repository.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Core/runtime/tests/capture_run_test_support.h"
#include "Core/workflow/talven_navigator.h"
#include "Core/workflow/tests/workflow_test_support.h"
#include "Core/workflow/user_consent_processor.h"
#include "platform/dispatch/sleep.h"

namespace core::testing {

// The stream's next element, nullopt once it ended; its error is thrown. A
// stream that stays silent past the patience throws CancellationError.
inline std::optional<CaptureInstruction> nextElement(
    const platform::Channel<CaptureInstruction>& stream) {
  std::stop_source guard;
  std::jthread watchdog([&guard](std::stop_token stopToken) {
    try {
      platform::sleepFor(kRunPatience, stopToken);
      guard.request_stop();
    } catch (const platform::CancellationError&) {
    }
  });
  return stream.next(guard.get_token());
}

// "welcome", "t1 +[t2 t3]" (the prefetch list's ids), "finish complete".
inline std::string elementSummary(const CaptureInstruction& element) {
  if (const auto* finish = std::get_if<CaptureInstruction::Finish>(&element.value)) {
    return "finish " + finish->instruction.id;
  }
  const auto& next = std::get<CaptureInstruction::Next>(element.value);
  std::string text = next.instruction.id;
  if (!next.prefetch.empty()) {
    text += " +[";
    for (std::size_t i = 0; i < next.prefetch.size(); ++i) {
      text += (i == 0 ? "" : " ") + next.prefetch[i].id;
    }
    text += "]";
  }
  return text;
}

inline const Instruction& instructionOf(const std::optional<CaptureInstruction>& element) {
  return element.value().instruction();
}

class NavigatorRig : public WorkflowServiceRig {
 public:
  std::shared_ptr<TalvenNavigator> makeNavigator(
      std::chrono::nanoseconds interval = std::chrono::milliseconds(1)) {
    return std::make_shared<TalvenNavigator>(std::make_shared<UserConsentProcessor>(client, token),
                                             repository(interval), client, taskIdStore);
  }

  // A navigator initialised without a remote configuration (no consent
  // check) and its stream.
  struct Started {
    std::shared_ptr<TalvenNavigator> navigator;
    platform::Channel<CaptureInstruction> stream;
  };
  Started start(const std::optional<SDKConfigResponse>& sdkConfig = std::nullopt,
                std::stop_token stopToken = {}) {
    auto navigator = makeNavigator();
    navigator->initialize(sdkConfig, stopToken);
    auto stream = navigator->instructions(stopToken);
    return {navigator, stream};
  }

  // A run whose welcome screen is off, so the stream starts with the tasks.
  void addRunWithoutWelcome(std::vector<sandbox::SandboxRunState> states) {
    auto run = workflowRun(std::move(states));
    run.disableWelcomeScreen = true;
    service.addWorkflowRun(run);
  }

  // The requests after the start-up reads (run and workflow configuration).
  std::vector<std::string> requestLinesAfterStart() const {
    auto lines = requestLines();
    lines.erase(lines.begin(), lines.begin() + std::min<std::size_t>(2, lines.size()));
    return lines;
  }
};

inline constexpr const char* kDocumentCompletionPath = "/v3.6/documents_capture_task/complete";

}  // namespace core::testing
