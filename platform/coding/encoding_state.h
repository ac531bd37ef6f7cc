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
  Kind kind = Kind::empty;
  // A string's text stands in the state's `texts`, where it was appended.
  struct Text {
    std::uint32_t offset;
    std::uint32_t length;
  };
  union {
    bool boolean;
    float singleFloat;
    std::int64_t integer;
    std::uint64_t unsignedInteger;
    double floating = 0;
    Text text;
  };
  std::vector<std::pair<std::string, NodeId>> members;
  std::vector<NodeId> elements;
};

// Nodes in blocks that never move, each twice the size of the one before:
// a small document costs one small allocation (a large one has the allocator
// sort its free lists on every encoding), a large one a few, and growing
// neither copies nodes nor touches fresh pages for a copy.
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
    if (size_ == nodesBefore(blocks_.size())) {
      const std::size_t capacity = kFirstBlockNodes << blocks_.size();
      blocks_.emplace_back().reserve(capacity);
    }
    blocks_.back().emplace_back();
    return static_cast<NodeId>(size_++);
  }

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

class EncodingState {
 public:
  explicit EncodingState(const EncodingOptions& options) : options(options) { add(); }
  NodeId add() { return nodes.add(); }

  // The text of every string node, one after another: one buffer instead of
  // a string a node. Text of an overwritten value stays unused.
  std::string_view textOf(const Node& node) const {
    return std::string_view(texts).substr(node.text.offset, node.text.length);
  }

  const EncodingOptions& options;
  NodeArena nodes;
  std::string texts;
};

// Writes the document under `root` as JSON text.
std::string writeJson(const EncodingState& state, NodeId root, OutputFormatting formatting);

}  // namespace platform::detail
