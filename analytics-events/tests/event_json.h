#pragma once
// Test helpers: encode a model value with the analytics encoder and read the
// output back as a JSON document, so tests compare parsed JSON, not text.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "analytics-events/analytics_json_encoder.h"
#include "platform/coding/uuid.h"

namespace eventline::testing {

// UTC by default, so dates in expectations end in "Z".
template <class T>
nlohmann::json encodeJSON(const T& value,
                          platform::TimeZone timeZone = platform::TimeZone::fixed(0)) {
  return nlohmann::json::parse(analyticsJSONEncoder(std::move(timeZone)).encodeToString(value));
}

// Sorts the arrays at the given JSON pointers, so that sets, which have no
// order on the wire, compare as sets.
inline nlohmann::json withSortedSets(nlohmann::json json,
                                     std::initializer_list<const char*> pointers) {
  for (const char* pointer : pointers) {
    auto& array = json.at(nlohmann::json::json_pointer(pointer));
    std::sort(array.begin(), array.end());
  }
  return json;
}

// A UUID from text the test knows to be valid.
inline platform::UUID uuid(const char* text) {
  return *platform::UUID::fromString(text);
}

// True when the document holds a null anywhere.
inline bool containsNull(const nlohmann::json& json) {
  if (json.is_null()) return true;
  if (json.is_structured()) {
    for (const auto& element : json) {
      if (containsNull(element)) return true;
    }
  }
  return false;
}

// One row of an encoding table: a value, and the JSON it must be written as.
struct EncodingCase {
  std::string name;
  std::function<nlohmann::json()> encode;
  std::string expected;
};

// Defers encoding a copy of the value to when the row runs.
template <class T>
std::function<nlohmann::json()> encoding(T value) {
  return [value = std::move(value)] { return encodeJSON(value); };
}

}  // namespace eventline::testing
