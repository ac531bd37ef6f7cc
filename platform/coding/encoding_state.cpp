#include "platform/coding/encoding_state.h"

namespace platform::detail {

namespace {

// A thread keeps at most this much for its next encoding: what a larger
// document took beyond it goes back when its encoding ends.
constexpr std::size_t kKeptBytes = std::size_t{1} << 20;

// Set when the thread's kept memory is destroyed. Thread-locals go in the
// reverse order of their making, and the main thread's before `atexit`
// handlers and static destructors run: an encoding from any of those comes
// after and starts its own memory. Trivially destructible, so readable to
// the end of the thread.
thread_local bool keptMemoryGone = false;

struct KeptMemory {
  NodeArena nodes;
  std::string texts;
  bool lent = false;
  ~KeptMemory() { keptMemoryGone = true; }
};

thread_local KeptMemory kept;

}  // namespace

EncodingState::EncodingState(const EncodingOptions& options) : options(options) {
  if (!keptMemoryGone && !kept.lent) {
    std::swap(nodes, kept.nodes);
    std::swap(texts, kept.texts);
    kept.lent = true;
    borrowed_ = true;
  }
  try {
    add();
  } catch (...) {
    giveBack();
    throw;
  }
}

EncodingState::~EncodingState() {
  giveBack();
}

void EncodingState::giveBack() {
  if (!borrowed_) return;
  borrowed_ = false;
  nodes.clear();
  nodes.keepAtMost(kKeptBytes);
  texts.clear();
  // Swapped, not assigned: moving an empty string in keeps the old buffer.
  if (nodes.capacityBytes() + texts.capacity() > kKeptBytes) std::string().swap(texts);
  std::swap(nodes, kept.nodes);
  std::swap(texts, kept.texts);
  kept.lent = false;
}

}  // namespace platform::detail
