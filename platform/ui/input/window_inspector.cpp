/*
 * Finds elements in a window and sends it touches and text. Each lookup builds a new list and
 * returns a copy of the match. A tap keeps only the centre of the element's frame, so the window's
 * hit testing at that moment decides what receives it.
 */
#include "platform/ui/input/window_inspector.h"

#include <string>

#include "platform/graphics/hex_scan.h"
#include "platform/ui/controllers/application.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/input/event_dispatch.h"
#include "platform/ui/input_events.h"

namespace platform::ui {
namespace {

// Searches from the end, where the frontmost elements are: of two matches at 3 and 7, the one at 7
// is returned. With a view to search within, an element that has no view never matches.
template <class Matches>
std::optional<WindowElement> topmost(const std::vector<WindowElement>& elements,
                                     const controllers::View* within, const Matches& matches) {
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (!matches(*it)) continue;
    if (within && !(it->view && it->view->isDescendant(*within))) continue;
    return *it;
  }
  return std::nullopt;
}

std::chrono::nanoseconds now() {
  return controllers::Application::shared().clock()->now();
}

}  // namespace

// The window must already be owned by a shared pointer; the inspector then shares that ownership
// and keeps it alive.
WindowInspector::WindowInspector(controllers::Window& window)
    : window_(std::static_pointer_cast<controllers::Window>(window.shared_from_this())) {}

std::vector<WindowElement> WindowInspector::elements() const {
  return windowElements(*window_);
}

std::optional<WindowElement> WindowInspector::find(std::string_view identifier,
                                                   const controllers::View* within) const {
  return topmost(elements(), within,
                 [&](const WindowElement& element) { return element.identifier == identifier; });
}

std::optional<WindowElement> WindowInspector::findLabel(std::string_view label,
                                                        const controllers::View* within) const {
  return topmost(elements(), within,
                 [&](const WindowElement& element) { return element.label == label; });
}

bool WindowInspector::tap(const WindowElement& element) {
  // Uses the frame stored in the element, so one found before a layout change is tapped where it
  // used to be.
  return tapAt(element.frame.center());
}

bool WindowInspector::tapAt(Point windowPoint) {
  window_->layoutIfNeeded();
  // A refused down ends the tap, and no up is sent for it.
  if (!sendPointerEvent(*window_, {PointerPhase::down, windowPoint, now()})) return false;
  return sendPointerEvent(*window_, {PointerPhase::up, windowPoint, now()});
}

bool WindowInspector::tap(std::string_view identifier) {
  const auto element = find(identifier);
  return element && tap(*element);
}

bool WindowInspector::typeText(const WindowElement& field, std::string_view text) {
  // The tap's result is not part of the answer, which covers the characters only.
  tap(field);
  return typeText(text);
}

bool WindowInspector::typeText(std::string_view text) {
  bool taken = true;
  for (std::string_view character : userPerceivedCharacters(text)) {
    // The send stands before the && so that later characters still go out after one was refused.
    taken = sendTextInputEvent(*window_, {TextInputKind::insert, std::string(character)}) && taken;
  }
  return taken;
}

}  // namespace platform::ui
