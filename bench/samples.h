#pragma once
// What a paired benchmark makes of its samples: their medians, and the two
// medians with their ratio as counters.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace bench {

// The middle value (the upper one of an even count); T() where there is none.
template <class T>
T median(std::vector<T> values) {
  if (values.empty()) return T();
  const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

inline double microseconds(std::chrono::nanoseconds duration) {
  return std::chrono::duration<double, std::micro>(duration).count();
}

// Ours and theirs under their names, and ours over theirs.
inline void reportPair(benchmark::State& state, const std::string& oursName, double ours,
                       const std::string& theirsName, double theirs,
                       const std::string& ratioName = "ratio") {
  state.counters[oursName] = ours;
  state.counters[theirsName] = theirs;
  state.counters[ratioName] = ours / theirs;
}

// Wall and CPU times, between `Instant`s that hold a steady `wall` time and a
// `cpu` duration.
struct WallAndCPU {
  std::vector<std::chrono::nanoseconds> wall, cpu;

  template <class Instant>
  void add(const Instant& from, const Instant& to) {
    wall.push_back(to.wall - from.wall);
    cpu.push_back(to.cpu - from.cpu);
  }
};

// The medians of both, wall ("us", `theirsPrefix` "us", "ratio") and CPU
// ("cpu_us", `theirsPrefix` "cpu_us", "cpu_ratio").
inline void reportWallAndCPU(benchmark::State& state, const WallAndCPU& ours,
                             const std::string& theirsPrefix, const WallAndCPU& theirs) {
  reportPair(state, "us", microseconds(median(ours.wall)), theirsPrefix + "us",
             microseconds(median(theirs.wall)));
  reportPair(state, "cpu_us", microseconds(median(ours.cpu)), theirsPrefix + "cpu_us",
             microseconds(median(theirs.cpu)), "cpu_ratio");
}

}  // namespace bench
