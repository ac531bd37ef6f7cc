#include "platform/media/tests/failing_allocation.h"

#include <pthread.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

// Named, not anonymous: the test sources are compiled in batches.
namespace failing_allocation {

// Set before the size, which publishes it.
std::array<char, 16> threadName{};
std::atomic<std::size_t> size = 0;
std::atomic<bool> failed = false;

// Whether this allocation is the one asked for; only the first such fails.
bool failsNow(std::size_t asked) {
  if (asked == 0 || size.load(std::memory_order_acquire) != asked) return false;
  std::array<char, 16> name{};
  if (pthread_getname_np(pthread_self(), name.data(), name.size()) != 0 || name != threadName)
    return false;
  std::size_t expected = asked;
  return size.compare_exchange_strong(expected, 0);
}

}  // namespace failing_allocation

// Not inlined: the compiler would then pair callers' `new` with the `free`.
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (failing_allocation::failsNow(size)) {
    failing_allocation::failed = true;
    throw std::bad_alloc();
  }
  void* block = std::malloc(size == 0 ? 1 : size);
  if (!block) throw std::bad_alloc();
  return block;
}

[[gnu::noinline]] void operator delete(void* block) noexcept {
  std::free(block);
}

[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}

namespace kit::testing {

void failNextAllocation(std::size_t size, std::string_view threadName) {
  failing_allocation::threadName = {};
  std::copy_n(threadName.begin(),
              std::min(threadName.size(), failing_allocation::threadName.size() - 1),
              failing_allocation::threadName.begin());
  failing_allocation::failed = false;
  failing_allocation::size.store(size, std::memory_order_release);
}

bool allocationFailed() {
  return failing_allocation::failed;
}

}  // namespace kit::testing
