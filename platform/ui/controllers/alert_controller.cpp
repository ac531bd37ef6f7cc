#include "platform/ui/controllers/alert_controller.h"

namespace platform::ui::controllers {

AlertController::AlertController(std::optional<std::string> title,
                                 std::optional<std::string> message, Style preferredStyle)
    : title_(std::move(title)), message_(std::move(message)), preferredStyle_(preferredStyle) {
  // An alert covers its presenter without taking it off screen.
  setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
}

void AlertController::addAction(std::shared_ptr<AlertAction> action) {
  if (action) actions_.push_back(std::move(action));
}

bool AlertController::triggerAction(std::size_t index) {
  if (triggered_ || index >= actions_.size() || isBeingPresented()) return false;
  triggered_ = true;
  auto handler = actions_[index]->handler_;
  dismiss(true, [handler = std::move(handler)] {
    if (handler) handler();
  });
  return true;
}

}  // namespace platform::ui::controllers
