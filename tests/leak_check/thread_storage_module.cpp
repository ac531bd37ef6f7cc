// A module loaded at run time whose thread-local storage each thread gets
// from malloc on its first use, as GL drivers' storage is.
#include <cstdlib>

namespace {
thread_local void* held = nullptr;
}

// Stores a fresh block where only this thread's storage refers to it and
// returns the storage's address.
extern "C" void** holdInThreadStorage() {
  void** slot = &held;
  *slot = std::malloc(64);
  return slot;
}
