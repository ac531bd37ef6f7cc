#include "platform/coding/encoding_state.h"

namespace platform::detail {

namespace {

// A thread keeps at most this much for its next encoding: what a larger
// document took beyond it goes back when its encoding ends.
constexpr std::size_t kKeptBytes = std::size_t{1} << 20;

struct KeptMemory {
  NodeArena nodes;
  std::string texts;
  bool lent = false;
};

thread_local KeptMemory kept;

}  // namespace

EncodingState::EncodingState(const EncodingOptions& options) : options(options) {
  if (!kept.lent) {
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
  if (nodes.capacityBytes() + texts.capacity() > kKeptBytes) texts = std::string();
  std::swap(nodes, kept.nodes);
  std::swap(texts, kept.texts);
  kept.lent = false;
}

}  // namespace platform::detail
