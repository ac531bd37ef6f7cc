#pragma once
// A view controller inside a declarative tree. The representable is a value
// describing it:
//
//   struct CompletionObserver {
//     std::function<void()> action;
//     std::shared_ptr<ViewController> makeViewController() const;
//     void updateViewController(ViewController& controller) const;  // optional
//   };
//   ui::View observer = ViewControllerWrapper(CompletionObserver{...});
//
// The controller is made once per identity, and updated right after and on
// every evaluation of the wrapper. In the tree of a hosting controller it
// becomes that controller's child: its view lies among the hosting view's
// subviews at the node's frame, it appears and disappears with the hosting
// controller (and sees its transitions), and it leaves when the node goes.
// Elsewhere it is made and kept but joins nothing. It takes the space it is
// offered.

#include <functional>
#include <memory>
#include <typeindex>

#include "platform/ui/controllers/view_controller.h"
#include "platform/ui/view.h"

namespace platform::ui::controllers {

namespace detail {
ui::View makeViewControllerWrapper(std::type_index type,
                                   std::function<std::shared_ptr<ViewController>()> make,
                                   std::function<void(ViewController&)> update);
}  // namespace detail

template <class R>
ui::View ViewControllerWrapper(R representable) {
  std::function<void(ViewController&)> update;
  if constexpr (requires(ViewController & controller) {
                  representable.updateViewController(controller);
                }) {
    update = [representable](ViewController& controller) {
      representable.updateViewController(controller);
    };
  }
  return detail::makeViewControllerWrapper(
      typeid(R),
      [representable]() -> std::shared_ptr<ViewController> {
        return representable.makeViewController();
      },
      std::move(update));
}

}  // namespace platform::ui::controllers
