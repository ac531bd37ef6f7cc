#pragma once
// Two pieces of work timed in turns: which goes first alternates from one
// turn to the next, so that neither always meets what the other left behind
// (warm caches, a woken thread, a kept connection).

#include <chrono>
#include <cstddef>

namespace bench {

// When each of the two began and ended, as `Instant`s (taken at their
// construction).
template <class Instant>
struct TurnTimes {
  Instant oursStart, oursEnd, theirsStart, theirsEnd;
};

// The `Instant` for work that times itself (after something it must leave
// untimed): only the order is wanted.
struct Untimed {};

// The `Instant` for work timed by the wall clock alone: when it was taken.
struct WallInstant {
  std::chrono::steady_clock::time_point at = std::chrono::steady_clock::now();
};

// Runs `ours` then `theirs` on even turns, `theirs` then `ours` on odd ones.
template <class Instant, class Ours, class Theirs>
TurnTimes<Instant> timeInTurn(std::size_t turn, Ours&& ours, Theirs&& theirs) {
  const Instant start;
  if (turn % 2 == 0) {
    ours();
    const Instant between;
    theirs();
    return {start, between, between, Instant()};
  }
  theirs();
  const Instant between;
  ours();
  return {between, Instant(), start, between};
}

}  // namespace bench
