/*
 * Reduces the interface orientation of the application's window scenes to the two values analytics
 * knows, landscape and portrait.
 */
#include "Core/analytics/current_orientation.h"

namespace core {

using platform::ui::controllers::InterfaceOrientation;

eventline::Screen::Orientation currentOrientation(
    const platform::ui::controllers::Application& application) {
  for (const auto& scene : application.connectedScenes()) {
    const auto* windowScene =
        dynamic_cast<const platform::ui::controllers::WindowScene*>(scene.get());
    // Scenes of another kind are passed over. Each case below returns, so the first window scene
    // decides and later ones are not looked at.
    if (windowScene == nullptr) continue;
    switch (windowScene->interfaceOrientation()) {
      case InterfaceOrientation::landscapeLeft:
      case InterfaceOrientation::landscapeRight:
        return eventline::Screen::Orientation::landscape;
      case InterfaceOrientation::unknown:
      case InterfaceOrientation::portrait:
      case InterfaceOrientation::portraitUpsideDown:
        return eventline::Screen::Orientation::portrait;
    }
  }
  return eventline::Screen::Orientation::portrait;
}

}  // namespace core
