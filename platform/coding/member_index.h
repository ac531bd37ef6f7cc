#pragma once
// Finding an object's member by key in time that does not grow with the
// object's width. Narrow objects, the kit's usual payloads, are scanned; a
// wide one is indexed on its first search, so looking up every member of an
// object costs linear, not quadratic, time.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform::detail {

class MemberIndex {
 public:
  // Objects up to this many members are scanned.
  static constexpr std::size_t kScannedMembers = 32;

  static bool isWide(std::size_t count) { return count > kScannedMembers; }

  // The first of the members [0, count) whose key, `keyAt(i)`, is `key`.
  // Members are only ever appended: those added since the last search are
  // indexed first.
  template <class KeyAt>
  std::optional<std::size_t> find(std::string_view key, std::size_t count, const KeyAt& keyAt) {
    if (!isWide(count)) {
      for (std::size_t i = 0; i < count; ++i) {
        if (keyAt(i) == key) return i;
      }
      return std::nullopt;
    }
    if (!positions_) positions_ = std::make_unique<Positions>();
    for (; indexed_ < count; ++indexed_) positions_->emplace(keyAt(indexed_), indexed_);
    if (auto found = positions_->find(key); found != positions_->end()) return found->second;
    return std::nullopt;
  }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const {
      return std::hash<std::string_view>{}(key);
    }
  };
  using Positions = std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>>;
  // Made once the object is wide: narrow ones, the most, cost nothing here.
  std::unique_ptr<Positions> positions_;
  std::size_t indexed_ = 0;
};

}  // namespace platform::detail
