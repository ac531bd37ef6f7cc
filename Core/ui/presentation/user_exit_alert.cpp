/*
 * Builds the exit confirmation and returns it without showing it; presenting it is left to the
 * caller. Each callback is handed to its own action, so the choice reaches the caller through
 * these and not through the return value.
 */
#include "Core/ui/presentation/user_exit_alert.h"

namespace core {

using platform::ui::controllers::AlertAction;
using platform::ui::controllers::AlertController;

std::shared_ptr<AlertController> makeForUserExit(const lingoset::CommonTranslations& translations,
                                                 std::function<void()> onCancel,
                                                 std::function<void()> onExit) {
  const auto generic = translations.generic();
  auto alert = std::make_shared<AlertController>(generic->exit_title(), generic->exit_subtitle(),
                                                 AlertController::Style::alert);
  alert->addAction(std::make_shared<AlertAction>(generic->cancel(), AlertAction::Style::cancel,
                                                 std::move(onCancel)));
  // Kept in a local, unlike the cancel action, because its identifier is set before the alert
  // receives it.
  auto exit = std::make_shared<AlertAction>(generic->exit(), AlertAction::Style::destructive,
                                            std::move(onExit));
  // A fixed identifier finds the button whatever language its title is in.
  exit->setAccessibilityIdentifier("exit-confirm");
  alert->addAction(std::move(exit));
  return alert;
}

}  // namespace core
