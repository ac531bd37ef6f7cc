// Combining and re-keying JSON values.

#include "Core/foundation/json.h"

namespace core {

JSON JSON::deepMerging(const JSON& other) const {
  const Object* mine = asObject();
  const Object* theirs = other.asObject();
  if (mine == nullptr || theirs == nullptr) return other;

  // Works on a copy, because the payload is const and may be shared with other JSON values.
  Object merged = *mine;
  for (const auto& [key, value] : *theirs) {
    auto found = merged.find(key);
    if (found == merged.end()) {
      merged.emplace(key, value);
    } else if (found->second.asObject() != nullptr && value.asObject() != nullptr) {
      // Merging {"a":{"x":1},"b":2} with {"a":{"y":3},"b":null} recurses for "a" and gives
      // {"a":{"x":1,"y":3},"b":null}: a null overwrites the member, it does not remove it.
      found->second = found->second.deepMerging(value);
    } else {
      found->second = value;
    }
  }
  return object(std::move(merged));
}

JSON JSON::appending(const JSON& other) const {
  if (const Object* mine = asObject()) {
    const Object* theirs = other.asObject();
    if (theirs == nullptr) return *this;
    Object extended = *mine;
    // emplace keeps the member already present.
    for (const auto& [key, value] : *theirs) extended.emplace(key, value);
    return object(std::move(extended));
  }
  if (const Array* mine = asArray()) {
    const Array* theirs = other.asArray();
    if (theirs == nullptr) return *this;
    Array extended = *mine;
    // Elements are not compared, so duplicates stay: [1,2] with [2] gives [1,2,2].
    extended.insert(extended.end(), theirs->begin(), theirs->end());
    return array(std::move(extended));
  }
  return *this;
}

JSON JSON::mappingKeys(const std::function<std::string(const std::string&)>& transform) const {
  if (const Object* members = asObject()) {
    Object mapped;
    mapped.reserve(members->size());
    // When two keys map to the same new key, the first one met stays.
    for (const auto& [key, value] : *members) {
      // The map's iteration order is unspecified, so which member is met first is too; a transform
      // should keep the keys of one object distinct if no member may be lost.
      mapped.emplace(transform(key), value.mappingKeys(transform));
    }
    return object(std::move(mapped));
  }
  if (const Array* elements = asArray()) {
    Array mapped;
    mapped.reserve(elements->size());
    for (const auto& element : *elements) mapped.push_back(element.mappingKeys(transform));
    return array(std::move(mapped));
  }
  // Scalars and null hold no keys, so the recursion ends here.
  return *this;
}

}  // namespace core
