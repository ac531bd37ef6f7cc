/*
 * Builds a short text from the kind of a JSON value, without descending into nested values.
 */
#include "Core/runtime/output_outline.h"

#include <algorithm>
#include <vector>

namespace core {

std::string outputOutline(const JSON& output) {
  switch (output.kind()) {
    case JSON::Kind::object: {
      std::vector<std::string> keys;
      for (const auto& member : *output.asObject()) keys.push_back(member.first);
      // Sorted, so the text does not depend on member order: keys b and a give "{a, b}", and an
      // empty object gives "{}".
      std::sort(keys.begin(), keys.end());
      std::string text = "{";
      for (std::size_t i = 0; i < keys.size(); ++i) text += (i == 0 ? "" : ", ") + keys[i];
      return text + "}";
    }
    case JSON::Kind::array:
      return "array(" + std::to_string(output.asArray()->size()) + ")";
    case JSON::Kind::number:
      return "number";
    case JSON::Kind::string:
      return "string";
    case JSON::Kind::boolean:
      return "boolean";
    case JSON::Kind::date:
      return "date";
    case JSON::Kind::null:
      return "null";
  }
  return "null";
}

}  // namespace core
