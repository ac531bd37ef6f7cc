/*
 * Writes and reads an enumeration case as a one-member object: the writer opens the member and
 * returns its container for the caller to fill, and the reader picks the single known member and
 * hands back its name with its container.
 */
#include "platform/coding/single_key_object.h"

#include <algorithm>

namespace platform {

KeyedEncodingContainer encodeSingleKeyObject(Encoder& encoder, std::string_view caseName) {
  auto object = encoder.container();
  return object.nestedContainer(caseName);
}

SingleKeyObject decodeSingleKeyObject(const Decoder& decoder,
                                      std::span<const std::string_view> caseNames,
                                      std::string_view typeName) {
  auto object = decoder.container();
  std::vector<std::string> found;
  for (auto& key : object.allKeys()) {
    if (std::find(caseNames.begin(), caseNames.end(), key) != caseNames.end()) {
      found.push_back(std::move(key));
    }
  }
  // Counted after filtering, so {"x":1,"White":{}} leaves one name and passes.
  if (found.size() != 1) {
    throw DecodingError::typeMismatch(
        std::string(typeName),
        {decoder.codingPath(), "Invalid number of keys found, expected one.", {}});
  }
  auto values = object.nestedContainer(found.front());
  return SingleKeyObject{std::move(found.front()), std::move(values)};
}

}  // namespace platform
