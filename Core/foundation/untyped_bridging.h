#pragma once
// Clean-ups of untyped values that arrive from the web view's message bridge,
// and the conversion of an encodable value (a JSON object) into a map of
// JSONAny values for the public model.

#include <map>
#include <string>

#include "Core/foundation/untyped_value.h"
#include "platform/coding/json_encoder.h"
#include "public-api/json_any.h"

namespace core {

// A boolean singleton becomes a native boolean; anything else, a number
// object holding 1 or 0 included, is returned unchanged.
UntypedValue normalizedCFBoolean(const UntypedValue& value);

// Boolean singletons replaced by native booleans, in nested maps and in the
// arrays held by maps. Array elements that are arrays are not entered.
UntypedMap normalizingBooleans(const UntypedMap& map);
UntypedArray normalizingBooleans(const UntypedArray& array);

// Dates replaced by their description text ("2001-01-01 00:00:00 +0000"), in
// nested maps and in the arrays held by maps. Array elements that are arrays
// are not entered.
UntypedMap stringifyingDates(const UntypedMap& map);
UntypedArray stringifyingDates(const UntypedArray& array);

// The platform's default description of a date: the instant in UTC,
// "yyyy-MM-dd HH:mm:ss +0000".
std::string dateDescription(platform::Date date);

// The members of a JSON object written by an encoder with snake-case keys,
// each as a JSONAny. Anything but an object, or a value that fails to encode,
// gives the empty map; a member that cannot be read back is left out.
std::map<std::string, portica::JSONAny> jsonAnyDictionaryFromJSONText(const std::string& text);

template <class T>
std::map<std::string, portica::JSONAny> jsonAnyDictionary(const T& value) {
  platform::JSONEncoder encoder;
  encoder.keyEncodingStrategy = platform::KeyEncodingStrategy::convertToSnakeCase;
  std::string text;
  try {
    text = encoder.encodeToString(value);
  } catch (const std::exception&) {
    return {};
  }
  return jsonAnyDictionaryFromJSONText(text);
}

}  // namespace core
