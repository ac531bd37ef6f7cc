/*
 * Rebuilds untyped maps and arrays with certain leaves replaced, and reads JSON text into a map of
 * JSONAny values. The two clean-ups share one shape: the map and array overloads call each other
 * to descend, and a per-value helper converts whatever is not a container they enter. Inputs are
 * left untouched, as each level returns a new container.
 */
#include "Core/foundation/untyped_bridging.h"

#include "platform/coding/date_formatter.h"
#include "platform/coding/json_decoder.h"

namespace core {

namespace {

// Dates turn into text; a value of another kind passes through as it is.
UntypedValue stringifiedDate(const UntypedValue& value) {
  if (const auto* date = value.get<platform::Date>()) return dateDescription(*date);
  return value;
}

}  // namespace

// The singleton flag decides, not the value: NumberObject::boolean(true) becomes native true,
// while NumberObject::integer(1) stays a number object.
UntypedValue normalizedCFBoolean(const UntypedValue& value) {
  if (const auto* number = value.get<NumberObject>(); number && number->isBooleanSingleton()) {
    return number->boolValue();
  }
  return value;
}

UntypedMap normalizingBooleans(const UntypedMap& map) {
  UntypedMap result;
  for (const auto& [key, value] : map) {
    if (const auto* nested = value.get<UntypedMap>()) {
      result.emplace(key, normalizingBooleans(*nested));
    } else if (const auto* array = value.get<UntypedArray>()) {
      result.emplace(key, normalizingBooleans(*array));
    } else {
      // Packed UntypedNumbers also land here and stay packed, which loses nothing because their
      // elements are never boolean singletons.
      result.emplace(key, normalizedCFBoolean(value));
    }
  }
  return result;
}

UntypedArray normalizingBooleans(const UntypedArray& array) {
  UntypedArray result;
  result.reserve(array.size());
  for (const auto& element : array) {
    // Only maps are entered from an array; an array element that is itself an array goes to the
    // helper, which returns it unchanged.
    if (const auto* nested = element.get<UntypedMap>()) {
      result.emplace_back(normalizingBooleans(*nested));
    } else {
      result.push_back(normalizedCFBoolean(element));
    }
  }
  return result;
}

UntypedMap stringifyingDates(const UntypedMap& map) {
  UntypedMap result;
  for (const auto& [key, value] : map) {
    if (const auto* nested = value.get<UntypedMap>()) {
      result.emplace(key, stringifyingDates(*nested));
    } else if (const auto* array = value.get<UntypedArray>()) {
      result.emplace(key, stringifyingDates(*array));
    } else {
      result.emplace(key, stringifiedDate(value));
    }
  }
  return result;
}

UntypedArray stringifyingDates(const UntypedArray& array) {
  UntypedArray result;
  result.reserve(array.size());
  for (const auto& element : array) {
    if (const auto* nested = element.get<UntypedMap>()) {
      result.emplace_back(stringifyingDates(*nested));
    } else {
      result.push_back(stringifiedDate(element));
    }
  }
  return result;
}

// The fixed zero offset keeps the text independent of the device's time zone.
std::string dateDescription(platform::Date date) {
  return platform::DateFormatter("yyyy-MM-dd HH:mm:ss Z", platform::TimeZone::fixed(0))
      .string(date);
}

std::map<std::string, portica::JSONAny> jsonAnyDictionaryFromJSONText(const std::string& text) {
  std::map<std::string, portica::JSONAny> result;
  try {
    platform::JSONDecoder().withRoot(text, [&](const platform::Decoder& root) {
      // Keys are taken as the text spells them, so the snake-case names written by the encoder
      // survive into the result.
      const auto object = root.containerWithoutKeyConversion();
      for (const auto& key : object.allKeys()) {
        // The inner try confines a failure to its own member, so the others are still collected; a
        // DecodingError outside it discards the whole result.
        try {
          result.insert_or_assign(key, object.decode<portica::JSONAny>(key));
        } catch (const std::exception&) {
          // A member that cannot be read back is left out.
        }
      }
    });
  } catch (const platform::DecodingError&) {
    // Not JSON, or not an object.
    return {};
  }
  return result;
}

}  // namespace core
