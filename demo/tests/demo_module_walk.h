#pragma once
// Walks the demo module's screens through their trees as a person would:
// searches the countries and picks one, answers the camera's primer,
// continues on the camera screen once Continue takes a tap (after the
// preview's first frame) and closes the status sheet with its button.
// Shared by the headless tests of the module and of both flows.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "demo/demo_module.h"
#include "demo/screen_walker.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/controllers/view_animation.h"
#include "platform/ui/inspector.h"
#include "platform/ui/text.h"

namespace demo::testing {

// The screens the walk passed, in order ("selection", "search", "primer",
// "camera", "sheet"); it stops at the first that did not show within the
// patience, or once `stop` holds (the run ended early). `lastTap`, when
// given, gets the time of the walk's last tap that ran an action.
inline std::vector<std::string> walkDemoModule(
    platform::ui::controllers::Window& window, const std::function<bool()>& stop,
    std::chrono::milliseconds patience, std::chrono::steady_clock::time_point* lastTap = nullptr) {
  namespace ui = platform::ui;
  const auto find = [&](std::string_view id) {
    window.layoutIfNeeded();
    return locate(window, id);
  };
  const auto settled = [] { return ui::controllers::runningAnimations().empty(); };
  // Waits for the screen; false when it did not come.
  const auto showing = [&](const std::function<bool()>& shown) {
    return platform::MainQueue::runUntil([&] { return stop() || (settled() && shown()); },
                                         patience) &&
           !stop();
  };
  const auto tap = [&](std::string_view id) {
    const auto found = find(id);
    const bool ran = found && ui::Inspector(found->tree).tap(*found->node);
    if (ran && lastTap) *lastTap = std::chrono::steady_clock::now();
    return ran;
  };
  std::vector<std::string> screens;

  if (!showing([&] { return find(kCountrySearchIdentifier).has_value(); })) return screens;
  screens.push_back("selection");
  const auto search = find(kCountrySearchIdentifier);
  ui::Inspector(search->tree).typeText(*search->node, "ger");
  if (!showing([&] { return find(countryIdentifier("de")) && !find(countryIdentifier("it")); })) {
    return screens;
  }
  screens.push_back("search");
  if (!tap(countryIdentifier("de")) || !tap(kContinueIdentifier)) return screens;

  if (!showing([&] {
        return !find(kCountrySearchIdentifier) && !find(kCameraPreviewIdentifier) &&
               find(kContinueIdentifier);
      })) {
    return screens;
  }
  screens.push_back("primer");
  if (!tap(kContinueIdentifier)) return screens;

  if (!showing([&] { return find(kCameraPreviewIdentifier) && find(kContinueIdentifier); })) {
    return screens;
  }
  screens.push_back("camera");
  // Continue takes a tap once the preview showed a frame.
  if (!showing([&] { return tap(kContinueIdentifier); })) return screens;

  if (!showing([&] {
        const auto title = find("title");
        return title && ui::textContent(*title->node) == kAllSetTitle;
      })) {
    return screens;
  }
  screens.push_back("sheet");
  tap(kContinueIdentifier);
  return screens;
}

}  // namespace demo::testing
