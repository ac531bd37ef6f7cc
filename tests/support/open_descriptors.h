#pragma once
// How many descriptors the process has open now (the listing's own
// included, so two counts compare).

#include <filesystem>
#include <iterator>

namespace kit::testing {

inline long openDescriptors() {
  return static_cast<long>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                         std::filesystem::directory_iterator()));
}

}  // namespace kit::testing
