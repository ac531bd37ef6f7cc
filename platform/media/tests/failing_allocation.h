#pragma once
// Memory running out where a test chooses, through the test program's own
// operator new (failing_allocation.cpp): the next allocation of `size`
// bytes on a thread named `threadName` throws std::bad_alloc, once.

#include <cstddef>
#include <string_view>

namespace kit::testing {

void failNextAllocation(std::size_t size, std::string_view threadName);
// Whether the allocation asked for has failed.
bool allocationFailed();

}  // namespace kit::testing
