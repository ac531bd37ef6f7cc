#pragma once
// How the model's records write their members: one keyed container, the
// members in declaration order, an absent optional left out (the model never
// writes null) and a set written as an array.
//
//   void Size::encode(platform::Encoder& encoder) const {
//     detail::encodeRecord(encoder, *this, platform::field("width", &Size::width_),
//                          platform::field("height", &Size::height_));
//   }

#include <optional>
#include <set>
#include <string_view>
#include <type_traits>
#include <unordered_set>

#include "platform/coding/coding_fields.h"
#include "platform/coding/encoder.h"

namespace eventline::detail {

template <class T>
struct IsSet : std::false_type {};
template <class T, class C, class A>
struct IsSet<std::set<T, C, A>> : std::true_type {};
template <class T, class H, class E, class A>
struct IsSet<std::unordered_set<T, H, E, A>> : std::true_type {};

// Writes one member under `key`; nothing at all when it is an absent optional.
template <class M>
void encodeMember(platform::KeyedEncodingContainer& object, std::string_view key, const M& value) {
  if constexpr (platform::IsOptional<M>::value) {
    if (value) encodeMember(object, key, *value);
  } else if constexpr (IsSet<M>::value) {
    auto list = object.nestedUnkeyedContainer(key);
    for (const auto& element : value) list.encode(element);
  } else {
    object.encode(key, value);
  }
}

// Writes the listed members of `value` into an open container, in list order.
template <class T, class... Fields>
void encodeMembers(platform::KeyedEncodingContainer& object, const T& value,
                   const Fields&... fields) {
  (encodeMember(object, fields.key, value.*(fields.member)), ...);
}

// Writes `value` as one object holding the listed members.
template <class T, class... Fields>
void encodeRecord(platform::Encoder& encoder, const T& value, const Fields&... fields) {
  auto object = encoder.container();
  encodeMembers(object, value, fields...);
}

}  // namespace eventline::detail
