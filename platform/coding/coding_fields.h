#pragma once
// Field lists: a structure that lists its members once, with their JSON keys,
// is encoded and decoded without hand-written code.
//
//   struct FaceInput {
//     std::string mode;
//     std::optional<bool> retry;
//     static constexpr auto codingFields() {
//       return std::tuple{platform::field("mode", &FaceInput::mode),
//                         platform::field("retry", &FaceInput::retry)};
//     }
//   };
//
// Encoding writes an object with the fields in list order; an optional field
// is written only when it holds a value. Decoding reads them in the same
// order: a required field must be present and not null, an optional one that
// is missing or null stays empty, other members are ignored. A structure with
// an empty list encodes as {} and decodes from any value without reading it.

#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace platform {

template <class T, class M>
struct Field {
  std::string_view key;
  M T::*member;
};

template <class T, class M>
constexpr Field<T, M> field(std::string_view key, M T::*member) {
  return {key, member};
}

template <class T>
concept HasCodingFields = requires {
  T::codingFields();
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

}  // namespace platform
