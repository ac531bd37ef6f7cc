/*
 * Keeps one list of placed views in the order they were added, and a flag that a host has taken
 * over. The entries are bare pointers, so a view must be removed before it is destroyed.
 */
#include "platform/ui/controllers/placed_views.h"

#include <algorithm>
#include <utility>

namespace platform::ui::controllers {
namespace {

std::vector<ListedPlacedView>& listed() {
  static std::vector<ListedPlacedView> views;
  return views;
}

std::uint64_t lastSerial = 0;
bool hosted = false;

}  // namespace

void addPlacedView(PlacedView& view) {
  // Serials start at 1 and only grow, so removing a view never frees its number.
  listed().push_back({++lastSerial, &view});
}

void removePlacedView(const PlacedView& view) {
  std::erase_if(listed(), [&](const auto& entry) { return entry.view == &view; });
}

const std::vector<ListedPlacedView>& placedViews() {
  return listed();
}

void hostPlacedViews() {
  // The flag is set before any view is told, and a second call stops here.
  if (std::exchange(hosted, true)) return;
  // A copy: a view may go while it is told.
  const auto views = listed();
  for (const auto& entry : views) entry.view->leaveContainer();
}

bool placedViewsHosted() {
  return hosted;
}

}  // namespace platform::ui::controllers
