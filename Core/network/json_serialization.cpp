/*
 * Converts untyped values to JSON bytes and back. When writing, data() first walks the whole tree
 * to see that JSON can express it, and then UntypedWriter walks it again through the platform
 * encoder. When reading, jsonObject() parses the bytes into a document, which fromDocument()
 * copies into untyped values. Both directions accept only an object or an array at the top level.
 */
#include "Core/network/json_serialization.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "Core/foundation/functional.h"
#include "platform/coding/encoder.h"
#include "platform/coding/json_encoder.h"
#include "platform/coding/json_parser.h"

namespace core {

namespace {

bool isValidElement(const UntypedValue& value);

// Checks a typed JSON tree, which may be a member of an untyped one. A single date or non-finite
// number at any depth rejects the whole tree.
bool isValidJSON(const JSON& value) {
  switch (value.kind()) {
    case JSON::Kind::number:
      // JSON has no notation for NaN or infinity.
      return std::isfinite(*value.asNumber());
    case JSON::Kind::date:
      return false;
    case JSON::Kind::array:
      for (const auto& element : *value.asArray()) {
        if (!isValidJSON(element)) return false;
      }
      return true;
    case JSON::Kind::object:
      for (const auto& [key, member] : *value.asObject()) {
        if (!isValidJSON(member)) return false;
      }
      return true;
    // Kinds without a case above are accepted, so a new kind that cannot be written needs its own
    // case.
    default:
      return true;
  }
}

// Judges a value by the alternative it holds and goes down into containers, stopping at the first
// bad element. For {"a": [1, NaN]} the map visits "a", the array accepts 1 and refuses NaN, and
// false travels back to the top.
bool isValidElement(const UntypedValue& value) {
  // The generic handler at the end is chosen only for alternatives that have no exact handler, and
  // refuses them. A type added to the storage is therefore rejected until it gets a handler here
  // and in UntypedWriter.
  return std::visit(
      Overloaded{
          [](const NullObject&) { return true; },
          [](const NumberObject& number) { return std::isfinite(number.doubleValue()); },
          [](bool) { return true; },
          [](std::int64_t) { return true; },
          [](double number) { return std::isfinite(number); },
          [](const std::string&) { return true; },
          [](const UntypedArray& array) {
            for (const auto& element : array) {
              if (!isValidElement(element)) return false;
            }
            return true;
          },
          [](const UntypedMap& map) {
            for (const auto& [key, member] : map) {
              if (!isValidElement(member)) return false;
            }
            return true;
          },
          [](const JSON::Array& array) {
            for (const auto& element : array) {
              if (!isValidJSON(element)) return false;
            }
            return true;
          },
          [](const UntypedNumbers& numbers) {
            // The list holds plain doubles, so they are tested directly, with no untyped element
            // made for each.
            for (const double number : numbers.values) {
              if (!std::isfinite(number)) return false;
            }
            return true;
          },
          [](const JSON::Object& object) {
            for (const auto& [key, member] : object) {
              if (!isValidJSON(member)) return false;
            }
            return true;
          },
          [](const auto&) { return false; },
      },
      value.storage());
}

// Writes a valid untyped value through the platform encoder, so numbers and
// strings are written exactly like every other JSON the kit produces.
struct UntypedWriter {
  // A reference, so a writer must not outlive its value; the ones made here are used within the
  // expression that creates them.
  const UntypedValue& value;

  // Wraps each nested element in a writer of its own, so the encoder comes back to this method at
  // every level. The throwing handler matches the refusal in isValidElement, which data() runs
  // first.
  void encode(platform::Encoder& encoder) const {
    std::visit(Overloaded{
                   [&](const NullObject&) { encoder.singleValueContainer().encodeNil(); },
                   [&](const NumberObject& number) {
                     // Booleans are singled out first so that they are written as true or false.
                     // Next come values with an integer form, and the double form serves only the
                     // rest.
                     if (number.isBooleanSingleton()) {
                       encoder.encode(number.boolValue());
                     } else if (auto integer = number.integerValue()) {
                       encoder.encode(*integer);
                     } else {
                       encoder.encode(number.doubleValue());
                     }
                   },
                   [&](bool flag) { encoder.encode(flag); },
                   [&](std::int64_t integer) { encoder.encode(integer); },
                   [&](double number) { encoder.encode(number); },
                   [&](const std::string& text) { encoder.encode(text); },
                   [&](const UntypedArray& array) {
                     auto list = encoder.unkeyedContainer();
                     for (const auto& element : array) list.encode(UntypedWriter{element});
                   },
                   [&](const UntypedMap& map) {
                     // The keys are data, not member names, so they must be written as they stand:
                     // "userId" stays "userId" whatever key conversion the encoder applies
                     // elsewhere.
                     auto object = encoder.containerWithoutKeyConversion();
                     for (const auto& [key, member] : map)
                       object.encode(key, UntypedWriter{member});
                   },
                   [&](const JSON::Array& array) { encoder.encode(JSON::array(array)); },
                   [&](const UntypedNumbers& numbers) {
                     auto list = encoder.unkeyedContainer();
                     for (std::size_t i = 0; i < numbers.values.size(); ++i) {
                       list.encode(UntypedWriter{numbers.element(i)});
                     }
                   },
                   [&](const JSON::Object& object) { encoder.encode(JSON::object(object)); },
                   [&](const auto&) { throw JSONSerializationError("Invalid type in JSON write"); },
               },
               value.storage());
  }
};

// Copies a parsed document recursively. Numbers and booleans both become NumberObject, so a value
// read here does not hold the plain bool, integer or double alternatives that a caller may store
// when writing.
UntypedValue fromDocument(const platform::JsonValue& document) {
  using Type = platform::JsonValue::value_t;
  switch (document.type()) {
    case Type::object: {
      UntypedMap map;
      for (const auto& [key, member] : document.items()) map[key] = fromDocument(member);
      return map;
    }
    case Type::array: {
      UntypedArray array;
      for (const auto& element : document) array.push_back(fromDocument(element));
      return array;
    }
    case Type::string:
      return document.get<std::string>();
    case Type::boolean:
      // Made as a boolean, not as the integer 1 or 0, to keep true distinct from 1.
      return NumberObject::boolean(document.get<bool>());
    case Type::number_integer:
      return NumberObject::integer(document.get<std::int64_t>());
    case Type::number_unsigned: {
      const auto number = document.get<std::uint64_t>();
      // Up to 9223372036854775807 the number fits the signed type and stays exact. Anything larger
      // becomes a double, which may round: 18446744073709551615 turns into 18446744073709551616.
      if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return NumberObject::integer(static_cast<std::int64_t>(number));
      }
      return NumberObject::real(static_cast<double>(number));
    }
    case Type::number_float:
      return NumberObject::real(document.get<double>());
    // JSON null arrives here.
    default:
      return NullObject{};
  }
}

}  // namespace

// A lone number or string is refused at the top even though it is valid as an element; an empty
// map or array passes.
bool JSONSerialization::isValidJSONObject(const UntypedValue& object) {
  const bool container = object.is<UntypedMap>() || object.is<UntypedArray>() ||
                         object.is<UntypedNumbers>() || object.is<JSON::Object>() ||
                         object.is<JSON::Array>();
  return container && isValidElement(object);
}

platform::Data JSONSerialization::data(const UntypedValue& object, WritingOptions options) {
  // Runs before any encoding, so an infinity deep in the tree also ends here, with the same
  // message as a wrong top level.
  if (!isValidJSONObject(object))
    throw JSONSerializationError("Invalid top-level type in JSON write");
  const auto flags = static_cast<unsigned>(options);
  platform::JSONEncoder encoder;
  // Starts from none so that the output depends only on the options; the flags are tested
  // separately and can be combined.
  encoder.outputFormatting = platform::OutputFormatting::none;
  if (flags & static_cast<unsigned>(WritingOptions::prettyPrinted)) {
    encoder.outputFormatting = encoder.outputFormatting | platform::OutputFormatting::prettyPrinted;
  }
  if (flags & static_cast<unsigned>(WritingOptions::sortedKeys)) {
    encoder.outputFormatting = encoder.outputFormatting | platform::OutputFormatting::sortedKeys;
  }
  return encoder.encode(UntypedWriter{object});
}

UntypedValue JSONSerialization::jsonObject(const platform::Data& data) {
  platform::JsonValue document;
  try {
    // The view borrows the bytes of data, which outlives the call.
    document = platform::parseJSON(
        std::string_view(reinterpret_cast<const char*>(data.bytes.data()), data.bytes.size()));
  } catch (const platform::DecodingError& error) {
    throw JSONSerializationError(std::string("The data is not valid JSON: ") + error.what());
  }
  // Needed as a separate check because a text such as 12 parses as valid JSON.
  if (!document.is_object() && !document.is_array()) {
    throw JSONSerializationError("The top level of the JSON text is not an object or an array");
  }
  return fromDocument(document);
}

}  // namespace core
