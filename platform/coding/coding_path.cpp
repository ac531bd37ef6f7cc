/*
 * Walks and extends the linked coding path. Nodes point from the leaf to the root, so listing the
 * keys runs backwards, and the description is built from that list.
 */
#include "platform/coding/coding_path.h"

namespace platform {

CodingKey CodingKey::index(int index) {
  return CodingKey{"Index " + std::to_string(index), index};
}

CodingPath CodingPath::appending(CodingKey key) const {
  CodingPath path;
  // The new node points to the old tail. Neither is changed, so this path stays valid.
  path.tail_ = std::make_shared<const Node>(Node{tail_, std::move(key)});
  return path;
}

std::size_t CodingPath::size() const {
  std::size_t n = 0;
  for (const Node* node = tail_.get(); node != nullptr; node = node->parent.get()) ++n;
  return n;
}

std::vector<CodingKey> CodingPath::keys() const {
  std::vector<CodingKey> keys(size());
  // Filled from the back, because the walk meets the last key first.
  std::size_t i = keys.size();
  for (const Node* node = tail_.get(); node != nullptr; node = node->parent.get()) {
    keys[--i] = node->key;
  }
  return keys;
}

std::string CodingPath::description() const {
  if (empty()) return "<root>";
  std::string text;
  for (const auto& key : keys()) {
    if (key.intValue) {
      text += "[" + std::to_string(*key.intValue) + "]";
    } else {
      // The dot goes between names only: steps, index 0, type gives "steps[0].type".
      if (!text.empty()) text += ".";
      text += key.stringValue;
    }
  }
  return text;
}

}  // namespace platform
