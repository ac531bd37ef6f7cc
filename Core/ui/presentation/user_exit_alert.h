#pragma once
// The alert that asks whether the user really wants to leave the
// verification. Made on the main thread.

#include <functional>
#include <memory>

#include "platform/ui/controllers/alert_controller.h"
#include "translation-keys/common_translations.h"

namespace core {

// Title and message from the common texts; a cancel action (added first)
// that calls `onCancel` when one is given, and a destructive exit action,
// identified as "exit-confirm", that calls `onExit`.
std::shared_ptr<platform::ui::controllers::AlertController> makeForUserExit(
    const lingoset::CommonTranslations& translations, std::function<void()> onCancel,
    std::function<void()> onExit);

}  // namespace core
