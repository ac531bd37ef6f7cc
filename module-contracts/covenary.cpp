// The contracts are header-only value types; this unit checks that the public
// headers compile together and gives the library its one object file.
#include "module-contracts/covenary.h"
