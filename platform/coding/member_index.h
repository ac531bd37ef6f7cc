#pragma once
// Finding an object's member by key in time that does not grow with the
// object's width. Narrow objects, the kit's usual payloads, are scanned; a
// wide one is indexed on its first search, so looking up every member of an
// object costs linear, not quadratic, time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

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
    if (slots_.size() < 2 * count) grow(2 * count);
    for (; indexed_ < count; ++indexed_) {
      const std::string_view name = keyAt(indexed_);
      const std::uint32_t hash = hashOf(name);
      Slot* slot = probe(name, hash, keyAt);
      // A repeated key keeps the first of its members.
      if (slot->position == kEmpty) *slot = {static_cast<std::uint32_t>(indexed_), hash};
    }
    const Slot* found = probe(key, hashOf(key), keyAt);
    if (found->position == kEmpty) return std::nullopt;
    return found->position;
  }

 private:
  // Open addressing over positions, each slot with its key's hash: growing
  // moves eight bytes a member, and reads no key.
  struct Slot {
    std::uint32_t position;
    std::uint32_t hash;
  };
  static constexpr std::uint32_t kEmpty = UINT32_MAX;

  static std::uint32_t hashOf(std::string_view key) {
    const std::size_t hash = std::hash<std::string_view>{}(key);
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
  }

  // The slot holding `key`, else the empty one where it would go.
  template <class KeyAt>
  Slot* probe(std::string_view key, std::uint32_t hash, const KeyAt& keyAt) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.position == kEmpty) return &slot;
      if (slot.hash == hash && keyAt(slot.position) == key) return &slot;
    }
  }

  // At least `capacity` slots, a power of two: at most half of them full.
  void grow(std::size_t capacity) {
    std::size_t size = 64;
    while (size < capacity) size *= 2;
    std::vector<Slot> slots(size, Slot{kEmpty, 0});
    const std::size_t mask = size - 1;
    for (const Slot& slot : slots_) {
      if (slot.position == kEmpty) continue;
      std::size_t i = slot.hash & mask;
      while (slots[i].position != kEmpty) i = (i + 1) & mask;
      slots[i] = slot;
    }
    slots_ = std::move(slots);
  }

  std::vector<Slot> slots_;
  std::size_t indexed_ = 0;
};

}  // namespace platform::detail
