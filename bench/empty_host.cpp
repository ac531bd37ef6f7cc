// A host linked to core that returns from main at once: what it costs is
// the loading of the kit's libraries and nothing else.

#include "Core/foundation/flex_module_registration.h"

int main(int argc, char**) {
  // Never taken: the reference keeps core among the libraries the program
  // loads, as a host that does call it would.
  if (argc > 1000) core::PXFlexModuleRegistration::registerModule(nullptr);
  return 0;
}
