#pragma once
// A classic run started from the demo's start screen (DemoRuns), walked
// through a desktop window to the line the start screen shows of how it
// ended.

#include <chrono>
#include <memory>
#include <string>

#include "demo/demo_runs.h"
#include "demo/demo_walk.h"
#include "demo/desktop_hand.h"
#include "demo/screen_walker.h"
#include "demo/start_screen.h"
#include "platform/window/desktop_window.h"

namespace demo::testing {

// The desktop's walk options; the walk stops once a run ends otherwise
// than complete.
inline ScreenWalker::Options runsWalkOptions(
    std::shared_ptr<platform::window::DesktopWindow> desktop, const DemoRuns& runs,
    std::chrono::milliseconds patience) {
  auto options = desktopWalkOptions(std::move(desktop), patience);
  options.interruption = [&runs, windowGone = options.interruption] {
    if (auto gone = windowGone(); !gone.empty()) return gone;
    const auto& outcome = runs.outcome();
    return outcome && !outcome->complete ? "the run ended (" + outcome->text + ")" : std::string();
  };
  return options;
}

// From the run's first screen, through the module and its page, to the
// start screen's line once the kit's screen has gone; returns that line.
inline std::string walkClassicRunToItsLine(ScreenWalker& walker, DemoRuns& runs) {
  const auto nothing = [](const std::string&) {};
  walkDemoModule(walker, nothing);
  walkPages(walker, 1, nothing);
  const auto shown = walker.waitFor(
      kStartScreen,
      [&](const ShownScreen& screen) {
        const auto line = screen.locate(kLastOutcomeIdentifier);
        return runs.outcome() && line && line->text() == runs.startScreen().outcome();
      },
      "the run's outcome");
  return shown.locate(kLastOutcomeIdentifier)->text();
}

}  // namespace demo::testing
