#include "entry/umbrix_version.h"

#include <string_view>

#include "Core/foundation/kit_identity.h"

// The build passes the project's version, which it reads from the kit's
// identity; the two must never drift apart.
static_assert(std::string_view(UMBRIX_KIT_VERSION) == core::kitVersion);

extern "C" {

const double UmbrixVersionNumber = 1.0;
const unsigned char UmbrixVersionString[] = UMBRIX_KIT_VERSION;

}  // extern "C"
