#pragma once
// Putting a controller inside another one, with its view on top, and taking
// it out again. Main thread only.

#include <memory>

#include "platform/ui/controllers/view_controller.h"

namespace core {

// Adds `child` as a child of `parent`, its view filling the parent's bounds
// as the topmost subview, and tells it that it moved.
void addChild(platform::ui::controllers::ViewController& parent,
              const std::shared_ptr<platform::ui::controllers::ViewController>& child);

// Ends at once what `child` and its own children present, tells it that it
// moves to no parent, takes its view out of its superview and removes it
// from its parent.
void removeChild(const std::shared_ptr<platform::ui::controllers::ViewController>& child);

}  // namespace core
