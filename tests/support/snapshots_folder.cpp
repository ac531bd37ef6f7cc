// Compiled alone with the folder's path, so the test sources' compile
// commands hold no path of the checkout.
#include "tests/support/snapshot.h"

namespace kit::testing {

std::filesystem::path snapshotsFolder() {
  return KIT_TEST_SNAPSHOTS_PATH;
}

}  // namespace kit::testing
