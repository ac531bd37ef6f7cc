/*
 * Decodes payloads of unknown shape by trying one reader after another until one succeeds. Maps
 * and arrays call each other for nested content, so the depth of recursion follows the payload. A
 * keyed container is read by name, whereas an unkeyed one is a cursor that moves forward as
 * elements are read. The overloads taking a key only open the nested container and hand it on.
 */
#include "Core/foundation/untyped_decoding.h"

#include <exception>

namespace core {

namespace {

// Runs one reader; a reader that fails just means "not this kind".
template <class Read>
bool tryRead(Read read) {
  // Failure is reported as an exception by the readers and turned into false here, which lets the
  // callers chain attempts with ||.
  try {
    read();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

UntypedMap decodeUntypedMap(const platform::KeyedDecodingContainer& container) {
  UntypedMap result;
  for (const auto& name : container.allKeys()) {
    const auto key = JSONCodingKeys::fromString(name);
    // Runs only after a decode has returned, so a failed attempt leaves nothing in the result.
    auto store = [&](UntypedValue value) {
      result.insert_or_assign(key.stringValue, std::move(value));
    };
    // The order decides the kind: integer comes before double, so 3 is stored as a 64-bit integer
    // and 1.5 falls through to double. The chain stops at the first success.
    const bool read = tryRead([&] { store(container.decode<bool>(name)); }) ||
                      tryRead([&] { store(container.decode<std::string>(name)); }) ||
                      tryRead([&] { store(container.decode<std::int64_t>(name)); }) ||
                      tryRead([&] { store(container.decode<double>(name)); }) ||
                      tryRead([&] { store(decodeUntypedMap(container.nestedContainer(name))); }) ||
                      tryRead([&] {
                        // Needs a named variable because decodeUntypedArray advances the container
                        // through a non-const reference.
                        auto nested = container.nestedUnkeyedContainer(name);
                        store(decodeUntypedArray(nested));
                      });
    (void)read;  // a member of no known kind (null) is left out
  }
  return result;
}

UntypedMap decodeUntypedMap(const platform::KeyedDecodingContainer& container,
                            std::string_view key) {
  return decodeUntypedMap(container.nestedContainer(key));
}

// Only a missing key gives nullopt. A key that is present but holds something other than an object
// throws from the nested read.
std::optional<UntypedMap> decodeUntypedMapIfPresent(
    const platform::KeyedDecodingContainer& container, std::string_view key) {
  if (!container.contains(key)) return std::nullopt;
  return decodeUntypedMap(container, key);
}

UntypedArray decodeUntypedArray(const platform::KeyedDecodingContainer& container,
                                std::string_view key) {
  auto nested = container.nestedUnkeyedContainer(key);
  return decodeUntypedArray(nested);
}

std::optional<UntypedArray> decodeUntypedArrayIfPresent(
    const platform::KeyedDecodingContainer& container, std::string_view key) {
  if (!container.contains(key)) return std::nullopt;
  return decodeUntypedArray(container, key);
}

// Consumes the caller's container: reading starts at its current position and leaves it at the
// end.
UntypedArray decodeUntypedArray(platform::UnkeyedDecodingContainer& container) {
  UntypedArray result;
  while (!container.isAtEnd()) {
    auto append = [&](UntypedValue value) { result.push_back(std::move(value)); };
    // Double is tried before string and there is no integer attempt, so 3 becomes 3.0 here. Each
    // attempt relies on the failed one before it not having moved the cursor. An element that no
    // reader takes must still be consumed, by decodeNil() or else superDecoder(), or the loop
    // would not end.
    const bool read = tryRead([&] { append(container.decode<bool>()); }) ||
                      tryRead([&] { append(container.decode<double>()); }) ||
                      tryRead([&] { append(container.decode<std::string>()); }) ||
                      tryRead([&] { append(decodeUntypedMap(container.nestedContainer())); }) ||
                      tryRead([&] {
                        auto nested = container.nestedUnkeyedContainer();
                        append(decodeUntypedArray(nested));
                      });
    // An element of no known kind (null) is passed over.
    if (!read && !container.decodeNil()) container.superDecoder();
  }
  return result;
}

// Takes one element and leaves the rest of the container for the caller.
UntypedMap decodeUntypedMap(platform::UnkeyedDecodingContainer& container) {
  return decodeUntypedMap(container.nestedContainer());
}

}  // namespace core
