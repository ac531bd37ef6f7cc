// A host that returns from main at any moment of the kit's reads exits by
// itself with status 0: over https to a slow TLS server, the exits spread
// over the read's first half second (the set-up and the authorities' load,
// the handshake, the body); over plain http, spread over the first
// milliseconds of the shared session's first use. Each run is a process of
// its own (tests/programs/exit_during_read.cpp). KIT_EXIT_DURING_READ_ROUNDS
// asks for more runs of each; which moment of the read an exit meets depends
// on the machine, never the verdict.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temporary_directory.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace {

using namespace std::chrono_literals;

int runCount() {
  const char* asked = std::getenv("KIT_EXIT_DURING_READ_ROUNDS");
  const int count = asked ? std::atoi(asked) : 0;
  return count > 1 ? count : 60;
}

// Runs the program once for each exit moment, spread evenly from 0 to
// `window`, with the arguments for that moment, a few runs at a time;
// "3 of 60 runs failed, at: 0 40 420" for the runs that did not exit 0, else
// empty.
std::string failedRuns(int window,
                       const std::function<std::vector<std::string>(int moment)>& arguments) {
  constexpr int kRunsAtOnce = 4;
  const int runs = runCount();
  std::string failed;
  int failures = 0;
  for (int first = 0; first < runs; first += kRunsAtOnce) {
    std::vector<std::pair<int, std::future<bool>>> batch;
    for (int run = first; run < std::min(runs, first + kRunsAtOnce); ++run) {
      const int moment = run * window / (runs - 1);
      batch.emplace_back(moment, std::async(std::launch::async, kit::testing::runProgram,
                                            EXIT_DURING_READ_PROGRAM, arguments(moment)));
    }
    for (auto& [moment, exitedCleanly] : batch) {
      if (exitedCleanly.get()) continue;
      ++failures;
      failed += " " + std::to_string(moment);
    }
  }
  if (failures == 0) return {};
  return std::to_string(failures) + " of " + std::to_string(runs) + " runs failed, at:" + failed;
}

TEST(ExitDuringRead, HttpsReadsExitCleanlyAtAnyMoment) {
  const kit::testing::TemporaryDirectory folder;
  const auto certificate = sandbox::SandboxCertificate::make(folder.path().string());
  sandbox::SandboxService service;
  // A body that keeps coming for about the whole window.
  sandbox::ScriptedResponse slow(200, std::string(48 * 1024, 'x'));
  slow.contentType = "application/octet-stream";
  slow.dripSize = 512;
  slow.dripInterval = 5ms;
  service.script("GET", "/slow", {slow});
  service.startTLS(certificate);

  // Milliseconds after the reads start.
  EXPECT_EQ(failedRuns(500,
                       [&](int moment) -> std::vector<std::string> {
                         return {"https", service.baseURL() + "/slow", certificate.certificateFile,
                                 std::to_string(moment)};
                       }),
            "");
}

TEST(ExitDuringRead, ExitDuringTheSharedSessionsFirstUseIsClean) {
  sandbox::SandboxService service;
  service.script("GET", "/answer", {sandbox::ScriptedResponse(200, "the answer")});
  service.start();

  // Microseconds after the first use begins: about twice as long as
  // libcurl's set-up takes.
  EXPECT_EQ(
      failedRuns(2000,
                 [&](int moment) -> std::vector<std::string> {
                   return {"first-use", service.baseURL() + "/answer", std::to_string(moment)};
                 }),
      "");
}

}  // namespace
