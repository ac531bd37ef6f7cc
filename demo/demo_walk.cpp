/*
 * Tells the demo's screens apart by what they hold and drives a walker through them. Each step
 * waits for a screen in a given state, reports it through the callback, then acts on a control
 * located in the screen that wait returned. The wait's condition is what makes it sound to
 * dereference the located control, so the two must change together. The native walk has to begin
 * with the country's selection showing or on its way.
 */
#include "demo/demo_walk.h"

#include <algorithm>

#include "Core/runtime/root_container_view_controller.h"
#include "Core/ui/presentation/bottom_sheet_view_controller.h"
#include "demo/demo_module.h"
#include "demo/start_screen.h"
#include "platform/graphics/hex_scan.h"

namespace demo {

namespace {

// A screen without the button counts as not enabled, so a wait on this also covers the button's
// arrival.
bool continueEnabled(const ShownScreen& screen) {
  const auto button = screen.locate(kContinueIdentifier);
  return button && button->isEnabled();
}

}  // namespace

std::vector<ScreenWalker::Screen> demoScreens() {
  return {
      {kStatusSheet,
       [](const ShownScreen& screen) {
         return dynamic_cast<const core::BottomSheetViewController*>(screen.presentation.get());
       }},
      {kHostedPage, [](const ShownScreen& screen) { return screen.page != nullptr; }},
      {kLoadingScreen,
       [](const ShownScreen& screen) {
         const auto parent = screen.controller->parent();
         const auto* root = dynamic_cast<const core::RootContainerViewController*>(parent.get());
         // A controller without a parent, or with another kind of parent, fails the cast and is no
         // loading screen.
         return root && root->loadingScreen() == screen.controller;
       }},
      {kCameraScreen,
       [](const ShownScreen& screen) {
         return screen.locate(kCameraPreviewIdentifier).has_value();
       }},
      {kSelectionScreen,
       [](const ShownScreen& screen) {
         return screen.locate(kCountrySearchIdentifier).has_value();
       }},
      {kPrimerScreen,
       [](const ShownScreen& screen) {
         // Both names are needed for a match; either one alone does not make a screen the primer.
         return screen.has("NavigationBarItemsHider") && screen.has("Status");
       }},
      {kStartScreen,
       [](const ShownScreen& screen) {
         return screen.locate(kStartClassicIdentifier).has_value();
       }},
  };
}

void walkDemoModule(ScreenWalker& walker, const ScreenShown& shown) {
  auto& hand = walker.hand();
  auto screen = walker.waitFor(kSelectionScreen);
  shown("selection");
  // As a person searches: the start of the name shown, in any language.
  const auto germany = screen.locate(countryIdentifier("de"));
  if (!germany) throw WalkFailure("the country's selection offers no Germany");
  const std::string name = germany->label;
  const auto letters = platform::userPerceivedCharacters(name);
  // Counted in perceived characters, not bytes, so an accented letter is never cut: "Deutschland"
  // gives "Deu", and a name shorter than three is typed whole.
  std::string query;
  for (std::size_t i = 0; i < std::min<std::size_t>(3, letters.size()); ++i) query += letters[i];
  hand.type(*screen.locate(kCountrySearchIdentifier), query);

  screen = walker.waitFor(
      kSelectionScreen,
      [](const ShownScreen& at) {
        // Germany's row was there before the typing, so it is Italy's absence that tells the
        // filtered list from the full one.
        return at.locate(countryIdentifier("de")) && !at.locate(countryIdentifier("it"));
      },
      "the search's result");
  shown("search");
  hand.press(*screen.locate(countryIdentifier("de")));

  screen = walker.waitFor(
      kSelectionScreen,
      [](const ShownScreen& at) {
        const auto row = at.locate(countryIdentifier("de"));
        // The row's selection and the button's state are awaited together, so the press below
        // cannot come before the choice has taken effect.
        return row && row->isSelected() && continueEnabled(at);
      },
      "Germany chosen");
  hand.press(*screen.locate(kContinueIdentifier));

  screen = walker.waitFor(kPrimerScreen, continueEnabled, "its button enabled");
  shown("primer");
  hand.press(*screen.locate(kContinueIdentifier));

  // Continue comes once the camera gives a picture.
  screen = walker.waitFor(kCameraScreen, continueEnabled, "its Continue enabled");
  shown("camera");
  hand.press(*screen.locate(kContinueIdentifier));

  screen = walker.waitFor(kStatusSheet, continueEnabled, "its button enabled");
  shown("sheet");
  hand.press(*screen.locate(kContinueIdentifier));
}

const std::vector<WindowSize>& pageWindowSizes() {
  static const std::vector<WindowSize> sizes{{360, 640}, {1280, 700}, {1200, 800}, {1920, 1080}};
  return sizes;
}

void walkPages(ScreenWalker& walker, int count, const ScreenShown& shown,
               const std::vector<WindowSize>& sizes) {
  // The page pressed last, held weakly so that the walk does not keep its controller alive; empty
  // for the first page.
  std::weak_ptr<platform::ui::controllers::ViewController> previous;
  for (int number = 1; number <= count; ++number) {
    const std::string name = "page-" + std::to_string(number);
    const std::string page = "hosted page " + std::to_string(number);
    auto screen = walker.waitForPage(page, previous);
    shown(name);
    // Only the first page goes through the sizes, and the window keeps the last one. With a count
    // of 2 and the one size 360x640, the names are "page-1", "page-1-360x640" and "page-2".
    for (const auto& size : number == 1 ? sizes : std::vector<WindowSize>{}) {
      const std::string at = std::to_string(size.width) + "x" + std::to_string(size.height);
      walker.hand().resizeWindow(size.width, size.height);
      // No previous page is passed here, since the same page is awaited again after the resize.
      screen = walker.waitForPage(page + " at " + at, {});
      shown(name + "-" + at);
    }
    walker.hand().pressOnPage(*screen.page, kPageContinueId);
    previous = screen.controller;
  }
}

}  // namespace demo
