#include "Core/ui/screens/permissions_wrapper.h"

#include "Core/ui/components/navigation_bar_items_hider.h"
#include "Core/ui/screens/status.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"

namespace core::detail {

namespace ui = platform::ui;

ui::View permissionsWrapperBody(
    const std::shared_ptr<PermissionsWrapperViewModel>& viewModel,
    const std::function<ui::View(std::shared_ptr<CameraSessionProtocol>)>& wrappedBody,
    const std::function<void()>& onPermissionDenied) {
  // The first model this place was given: a parent's new rendering brings a
  // new one, which must not start the gate (and its session) over.
  const auto kept = ui::useState(viewModel);
  const auto model = ui::useObservedObject(kept.get());

  using ViewModel = PermissionsWrapperViewModel;
  const auto& state = model->viewState();
  ui::View content;
  if (const auto* granted = std::get_if<ViewModel::Granted>(&state)) {
    content = wrappedBody(granted->session);
  } else if (const auto* primer = std::get_if<ViewModel::Undetermined>(&state)) {
    content = Status(primer->state);
  } else {
    // On every evaluation while refused, not only on the change.
    if (std::holds_alternative<ViewModel::Denied>(state) && onPermissionDenied) {
      onPermissionDenied();
    }
    content = ui::EmptyView();
  }
  const bool undetermined = std::holds_alternative<ViewModel::Undetermined>(state);
  return ui::ZStack({std::move(content)})
      .background(NavigationBarItemsHider{.isHidden = undetermined})
      .onAppear([weak = std::weak_ptr(model)] {
        if (auto appeared = weak.lock()) appeared->refreshPermissionStatus();
      });
}

}  // namespace core::detail
