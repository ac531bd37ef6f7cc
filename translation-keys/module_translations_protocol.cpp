#include "translation-keys/module_translations_protocol.h"

namespace lingoset {

// Out of line so that the interface's type information lives in this library.
ModuleTranslationsProtocol::~ModuleTranslationsProtocol() = default;

}  // namespace lingoset
