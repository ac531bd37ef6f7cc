/*
 * Both loads run in the member initialisers, so they follow the members' declaration order in the
 * class, and an object exists only once both have succeeded.
 */
#include "Core/runtime/translations_prefetcher.h"

#include "Core/runtime/instruction.h"

namespace core {

TranslationsPrefetcher::TranslationsPrefetcher(
    I18NProtocol& i18n, const Instruction& instruction,
    const std::optional<std::string>& replacementModuleName, std::stop_token stopToken)
    : moduleTranslations_(i18n.moduleTranslations(
          replacementModuleName.value_or(instruction.module.name()), stopToken)),
      commonTranslations_(i18n.moduleTranslations("common", stopToken)) {}

}  // namespace core
