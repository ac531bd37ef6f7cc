#pragma once
// Internal: the document an encoding builds. Nodes live in one arena (a deque:
// growing it moves nothing) and refer to their children by index, so
// containers stay valid while the document grows.

#include <cstdint>
#include <deque>
#include <string>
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
  union {
    bool boolean;
    float singleFloat;
    std::int64_t integer;
    std::uint64_t unsignedInteger;
    double floating = 0;
  };
  std::string text;
  std::vector<std::pair<std::string, NodeId>> members;
  std::vector<NodeId> elements;
};

class EncodingState {
 public:
  explicit EncodingState(const EncodingOptions& options) : options(options) { add(); }
  NodeId add();

  const EncodingOptions& options;
  std::deque<Node> nodes;
};

// Writes the document under `root` as JSON text.
std::string writeJson(const EncodingState& state, NodeId root, OutputFormatting formatting);

}  // namespace platform::detail
