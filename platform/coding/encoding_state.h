#pragma once
// Internal: the document an encoding builds. Nodes live in one arena and
// refer to their children by index, so containers, which hold indices too,
// stay valid while the document grows.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/coding/coding_options.h"
#include "platform/coding/encoder.h"

namespace platform::detail {

struct Node {
  enum class Kind : std::uint8_t {
    empty,  // nothing encoded yet; written as {}
    null,
    boolean,
    integer,
    unsignedInteger,
    floating,
    singleFloat,
    string,
    array,
    object,
  };
  static constexpr NodeId kNone = UINT32_MAX;

  // Text in the state's `texts`, where it was appended.
  struct Text {
    std::uint32_t offset;
    std::uint32_t length;
  };

  Kind kind = Kind::empty;
  union {
    bool boolean;
    float singleFloat;
    std::int64_t integer;
    std::uint64_t unsignedInteger;
    double floating = 0;
    Text text;
  };
  // The node's key when it is a member of an object.
  Text key{};
  // An array's or object's children in order: each child names the next.
  // Plain indices instead of a vector per container, so a node owns no
  // memory and the nodes of one encoding are reused by the next.
  NodeId first = kNone;
  NodeId last = kNone;
  NodeId next = kNone;
  std::uint32_t count = 0;
};

// Nodes in blocks that never move, each twice the size of the one before:
// a small document costs one small allocation, a large one a few, and
// growing neither copies nodes nor touches fresh pages for a copy. Cleared,
// the arena keeps its blocks for the next document.
class NodeArena {
 public:
  static constexpr std::size_t kFirstBlockNodes = 8;

  Node& operator[](NodeId id) {
    const auto [block, index] = locate(id);
    return blocks_[block][index];
  }
  const Node& operator[](NodeId id) const {
    const auto [block, index] = locate(id);
    return blocks_[block][index];
  }
  std::size_t size() const { return size_; }

  NodeId add() {
    const std::size_t block = locate(static_cast<NodeId>(size_)).first;
    if (block == blocks_.size()) {
      blocks_.emplace_back().reserve(kFirstBlockNodes << block);
    }
    blocks_[block].emplace_back();
    return static_cast<NodeId>(size_++);
  }

  // Forgets the nodes, keeping the blocks.
  void clear() {
    for (auto& block : blocks_) block.clear();
    size_ = 0;
  }
  // Gives back the largest blocks until those kept take at most `bytes`.
  void keepAtMost(std::size_t bytes) {
    while (!blocks_.empty() && nodesBefore(blocks_.size()) * sizeof(Node) > bytes) {
      blocks_.pop_back();
    }
  }
  std::size_t capacityBytes() const { return nodesBefore(blocks_.size()) * sizeof(Node); }

 private:
  // The nodes of the blocks before block `block`.
  static std::size_t nodesBefore(std::size_t block) {
    return kFirstBlockNodes * ((std::size_t{1} << block) - 1);
  }
  static std::pair<std::size_t, std::size_t> locate(NodeId id) {
    const std::size_t block = std::bit_width(std::size_t{id} / kFirstBlockNodes + 1) - 1;
    return {block, id - nodesBefore(block)};
  }

  // Each block is reserved in full, so adding to it moves no node.
  std::vector<std::vector<Node>> blocks_;
  std::size_t size_ = 0;
};

// An encoding's document. It takes the nodes and text buffer the thread's
// last encoding left and leaves its own for the next, so encoding one
// document after another neither allocates nor faults in fresh pages. An
// encoding inside another's callback finds them taken and starts its own.
class EncodingState {
 public:
  explicit EncodingState(const EncodingOptions& options);
  ~EncodingState();
  EncodingState(const EncodingState&) = delete;
  EncodingState& operator=(const EncodingState&) = delete;

  NodeId add() { return nodes.add(); }

  // The text of string values and keys, one after another: one buffer
  // instead of a string a node. Text of an overwritten value stays unused.
  std::string_view textOf(Node::Text text) const {
    return std::string_view(texts).substr(text.offset, text.length);
  }

  const EncodingOptions& options;
  NodeArena nodes;
  std::string texts;

 private:
  // Clears the memory taken from the thread and leaves it for the next
  // encoding, within a bound.
  void giveBack();

  bool borrowed_ = false;
};

// Writes the document under `root` as JSON text.
std::string writeJson(const EncodingState& state, NodeId root, OutputFormatting formatting);

}  // namespace platform::detail
