/*
 * Renders the media container as an empty view, whatever media it holds.
 */
#include "Core/ui/media_container.h"

#include "platform/ui/view.h"

namespace core {

platform::ui::View MediaContainer::body() const {
  return platform::ui::EmptyView();
}

}  // namespace core
