#pragma once
// What the views alone do not tell about a window's hierarchy: which views
// belong to controllers that show more than their views hold (a navigation
// controller's bar, an alert's panel) and which view is the container of a
// presentation. The painter and the hit testing share it. Main thread only.

#include <unordered_map>

namespace platform::ui::controllers {
class AlertController;
class NavigationController;
class PresentationController;
class View;
class ViewController;
}  // namespace platform::ui::controllers

namespace platform::ui {

struct ScreenControllers {
  std::unordered_map<const controllers::View*, controllers::NavigationController*> navigations;
  std::unordered_map<const controllers::View*, controllers::AlertController*> alerts;
  std::unordered_map<const controllers::View*, const controllers::PresentationController*>
      containers;
};

// From `root` down through children and presented controllers.
ScreenControllers collectScreenControllers(controllers::ViewController& root);

// Below this a view (or a bar) counts as invisible and lets input through.
inline constexpr double kMinimumVisibleAlpha = 0.01;

// Whether the view takes input at all: shown, visible enough and enabled.
bool takesInput(const controllers::View& view);

}  // namespace platform::ui
