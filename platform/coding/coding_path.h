#pragma once
// Coding keys and the coding path: the keys from the root of a document to
// the value being coded. Every coding error carries one.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct CodingKey {
  std::string stringValue;
  std::optional<int> intValue;

  // The key of the element at `index` of a list: "Index 3".
  static CodingKey index(int index);

  bool operator==(const CodingKey&) const = default;
};

// An immutable path that shares its prefix with the path it was made from,
// so descending into a document costs one small allocation per level.
class CodingPath {
 public:
  CodingPath() = default;

  CodingPath appending(CodingKey key) const;
  bool empty() const { return !tail_; }
  std::size_t size() const;
  std::vector<CodingKey> keys() const;
  // "steps[0].options.type"; "<root>" for the empty path.
  std::string description() const;

  bool operator==(const CodingPath& other) const { return keys() == other.keys(); }

 private:
  struct Node {
    std::shared_ptr<const Node> parent;
    CodingKey key;
  };
  std::shared_ptr<const Node> tail_;
};

}  // namespace platform
