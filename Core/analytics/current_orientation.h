#pragma once
// The interface orientation in the analytics model's terms.

#include "analytics-events/screen.h"
#include "platform/ui/controllers/application.h"

namespace core {

// The orientation of the application's first connected window scene;
// portrait without one (during launch) and for upside-down and unknown.
// Main thread only.
eventline::Screen::Orientation currentOrientation(
    const platform::ui::controllers::Application& application);

}  // namespace core
