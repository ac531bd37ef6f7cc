#pragma once
// The demo's screens as a walker knows them, and the walks through them
// that the demo program and its tests share: the native module's screens
// (the country, after a search; the camera's permission primer; the camera;
// the status sheet) and a flow's hosted pages.

#include <functional>
#include <string>
#include <vector>

#include "demo/screen_walker.h"

namespace demo {

inline constexpr const char* kStartScreen = "the start screen";
inline constexpr const char* kLoadingScreen = "the loading screen";
inline constexpr const char* kSelectionScreen = "the country's selection";
inline constexpr const char* kPrimerScreen = "the camera's permission primer";
inline constexpr const char* kCameraScreen = "the camera screen";
inline constexpr const char* kStatusSheet = "the status sheet";
inline constexpr const char* kHostedPage = "a hosted page";

// The most particular first.
std::vector<ScreenWalker::Screen> demoScreens();

// Called with a screen's short name ("selection") once it shows at rest
// and painted, before the walk acts on it.
using ScreenShown = std::function<void(const std::string& name)>;

// The module's screens, one after the other: "selection", "search" (the
// first letters of Germany's name as shown), "primer", "camera", "sheet".
// Ends once the sheet's button is pressed.
void walkDemoModule(ScreenWalker& walker, const ScreenShown& shown);

struct WindowSize {
  int width;
  int height;
};
// From a phone's to a desktop's, with wide and low ones between: a hosted
// page keeps its Continue inside the window at each.
const std::vector<WindowSize>& pageWindowSizes();

// `count` hosted pages, each pressed on once it rendered: "page-1", ...
// The first is looked at in each of `sizes` before (the hand resizes the
// window): "page-1-1280x700", ...
void walkPages(ScreenWalker& walker, int count, const ScreenShown& shown,
               const std::vector<WindowSize>& sizes = {});

}  // namespace demo
