#pragma once
// Encoding: an Encoder stands at one slot of the document being built and
// fills it as a keyed container (an object), an unkeyed container (an array)
// or a single value. A type encodes itself with
//   void encode(platform::Encoder& encoder) const;
// or by listing its fields (coding_fields.h), or through platform::Coding<T>.
// The same types as decoding are built in. std::optional written with
// `encode` gives null when empty; `encodeIfPresent` leaves the key out.
//
// Containers stay valid while the encoding runs, also after other members
// were written to their parents. Writing a key twice keeps the last value.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/coding/coding_error.h"
#include "platform/coding/coding_fields.h"
#include "platform/coding/coding_options.h"
#include "platform/coding/coding_path.h"
#include "platform/coding/data.h"
#include "platform/coding/date.h"
#include "platform/coding/decoder.h"
#include "platform/coding/raw_value.h"
#include "platform/coding/uuid.h"

namespace platform {

namespace detail {

class EncodingState;
using NodeId = std::uint32_t;

void encodeNull(EncodingState& state, NodeId node);
void encodeBool(EncodingState& state, NodeId node, bool value);
void encodeInt64(EncodingState& state, NodeId node, std::int64_t value);
void encodeUInt64(EncodingState& state, NodeId node, std::uint64_t value);
// Fails with invalid value for NaN and infinities.
void encodeDouble(EncodingState& state, NodeId node, double value, const Where& where);
void encodeFloat(EncodingState& state, NodeId node, float value, const Where& where);
void encodeString(EncodingState& state, NodeId node, std::string_view value);
void encodeData(EncodingState& state, NodeId node, const Data& value);
void encodeUUID(EncodingState& state, NodeId node, const UUID& value);
void encodeDate(EncodingState& state, NodeId node, Date value, const Where& where);

template <class T>
void encodeAt(const T& value, EncodingState& state, NodeId node, const Where& where);

// Lists, maps and listed fields are written without an encoder, so no coding
// path is built unless a value fails.
void beginArray(EncodingState& state, NodeId node);
NodeId appendElement(EncodingState& state, NodeId array);
void beginObject(EncodingState& state, NodeId node);
// The slot of the member, made empty (a repeated key is overwritten); the key
// goes through the key strategy when `convertKey` is set.
NodeId memberSlot(EncodingState& state, NodeId object, std::string_view key, bool convertKey);
bool convertsKeys(const EncodingState& state);

template <class T>
void encodeList(const T& value, EncodingState& state, NodeId node, const Where& where) {
  beginArray(state, node);
  int index = 0;
  for (const auto& element : value) {
    const NodeId slot = appendElement(state, node);
    encodeAt(element, state, slot, Where::element(where, index++));
  }
}

template <class T>
void encodeStringMap(const T& value, EncodingState& state, NodeId node, const Where& where) {
  beginObject(state, node);
  for (const auto& [key, element] : value) {
    encodeAt(element, state, memberSlot(state, node, key, false), Where::member(where, key));
  }
}

template <class T>
void encodeFields(const T& value, EncodingState& state, NodeId node, const Where& where) {
  beginObject(state, node);
  const bool convert = convertsKeys(state);
  std::apply(
      [&](const auto&... f) {
        (
            [&] {
              const auto& member = value.*(f.member);
              using Member = std::remove_cvref_t<decltype(member)>;
              if constexpr (IsOptional<Member>::value) {
                if (!member) return;
                encodeAt(*member, state, memberSlot(state, node, f.key, convert),
                         Where::member(where, f.key));
              } else {
                encodeAt(member, state, memberSlot(state, node, f.key, convert),
                         Where::member(where, f.key));
              }
            }(),
            ...);
      },
      T::codingFields());
}

}  // namespace detail

class KeyedEncodingContainer;
class UnkeyedEncodingContainer;
class SingleValueEncodingContainer;

class Encoder {
 public:
  Encoder(detail::EncodingState& state, detail::NodeId node, CodingPath path)
      : state_(&state), node_(node), path_(std::move(path)) {}

  const CodingPath& codingPath() const { return path_; }
  const EncodingOptions& options() const;

  // Asking twice gives the same object. Keys go through the key strategy.
  KeyedEncodingContainer container();
  // An object whose keys are written as they stand (maps).
  KeyedEncodingContainer containerWithoutKeyConversion();
  UnkeyedEncodingContainer unkeyedContainer();
  SingleValueEncodingContainer singleValueContainer();

  template <class T>
  void encode(const T& value);

 private:
  friend class KeyedEncodingContainer;
  friend class UnkeyedEncodingContainer;
  friend class SingleValueEncodingContainer;
  template <class T>
  friend void encodeValue(const T&, Encoder&);

  detail::EncodingState* state_;
  detail::NodeId node_;
  CodingPath path_;
};

class KeyedEncodingContainer {
 public:
  const CodingPath& codingPath() const { return path_; }

  template <class T>
  void encode(std::string_view key, const T& value) {
    detail::encodeAt(value, *state_, member(key), detail::Where::member(path_, key));
  }
  void encode(std::string_view key, const char* value) { encode(key, std::string_view(value)); }
  template <class T>
  void encodeIfPresent(std::string_view key, const std::optional<T>& value) {
    if (value) encode(key, *value);
  }
  void encodeNil(std::string_view key);

  KeyedEncodingContainer nestedContainer(std::string_view key);
  UnkeyedEncodingContainer nestedUnkeyedContainer(std::string_view key);
  Encoder superEncoder(std::string_view key);

 private:
  friend class Encoder;
  KeyedEncodingContainer(detail::EncodingState& state, detail::NodeId node, CodingPath path,
                         bool convertKeys)
      : state_(&state), node_(node), path_(std::move(path)), convertKeys_(convertKeys) {}
  // The slot of the member, made empty (a repeated key is overwritten).
  detail::NodeId member(std::string_view key);

  detail::EncodingState* state_;
  detail::NodeId node_;
  CodingPath path_;
  bool convertKeys_;
};

class UnkeyedEncodingContainer {
 public:
  const CodingPath& codingPath() const { return path_; }
  int count() const;

  template <class T>
  void encode(const T& value) {
    const int index = count();
    detail::encodeAt(value, *state_, append(), detail::Where::element(path_, index));
  }
  void encode(const char* value) { encode(std::string_view(value)); }
  void encodeNil();

  KeyedEncodingContainer nestedContainer();
  UnkeyedEncodingContainer nestedUnkeyedContainer();
  Encoder superEncoder();

 private:
  friend class Encoder;
  UnkeyedEncodingContainer(detail::EncodingState& state, detail::NodeId node, CodingPath path)
      : state_(&state), node_(node), path_(std::move(path)) {}
  detail::NodeId append();

  detail::EncodingState* state_;
  detail::NodeId node_;
  CodingPath path_;
};

class SingleValueEncodingContainer {
 public:
  const CodingPath& codingPath() const { return encoder_.path_; }
  void encodeNil();
  template <class T>
  void encode(const T& value) {
    encoder_.encode(value);
  }
  void encode(const char* value) { encoder_.encode(std::string_view(value)); }

 private:
  friend class Encoder;
  explicit SingleValueEncodingContainer(Encoder encoder) : encoder_(std::move(encoder)) {}
  Encoder encoder_;
};

// Encodes a T at the encoder's position.
template <class T>
void encodeValue(const T& value, Encoder& encoder) {
  if constexpr (detail::Scalar<T> || std::is_convertible_v<const T&, std::string_view>) {
    detail::encodeAt(value, *encoder.state_, encoder.node_, detail::Where::self(encoder.path_));
  } else if constexpr (IsOptional<T>::value) {
    if (value) {
      encodeValue(*value, encoder);
    } else {
      detail::encodeNull(*encoder.state_, encoder.node_);
    }
  } else if constexpr (detail::IsVector<T>::value) {
    detail::encodeList(value, *encoder.state_, encoder.node_, detail::Where::self(encoder.path_));
  } else if constexpr (detail::IsStringMap<T>::value) {
    detail::encodeStringMap(value, *encoder.state_, encoder.node_,
                            detail::Where::self(encoder.path_));
  } else if constexpr (detail::IsTokenMap<T>::value) {
    auto object = encoder.containerWithoutKeyConversion();
    for (const auto& [token, element] : value) object.encode(rawValue(token), element);
  } else if constexpr (HasCodingFields<T>) {
    detail::encodeFields(value, *encoder.state_, encoder.node_, detail::Where::self(encoder.path_));
  } else if constexpr (requires(const T& v, Encoder& e) { v.encode(e); }) {
    value.encode(encoder);
  } else {
    Coding<T>::encode(value, encoder);
  }
}

template <class T>
void Encoder::encode(const T& value) {
  encodeValue(value, *this);
}

namespace detail {

template <class T>
void encodeAt(const T& value, EncodingState& state, NodeId node, const Where& where) {
  if constexpr (std::is_same_v<T, bool>) {
    encodeBool(state, node, value);
  } else if constexpr (Integer<T>) {
    if constexpr (std::is_signed_v<T>) {
      encodeInt64(state, node, static_cast<std::int64_t>(value));
    } else {
      encodeUInt64(state, node, static_cast<std::uint64_t>(value));
    }
  } else if constexpr (std::is_same_v<T, float>) {
    encodeFloat(state, node, value, where);
  } else if constexpr (std::is_floating_point_v<T>) {
    encodeDouble(state, node, static_cast<double>(value), where);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    encodeString(state, node, std::string_view(value));
  } else if constexpr (std::is_same_v<T, Data>) {
    encodeData(state, node, value);
  } else if constexpr (std::is_same_v<T, UUID>) {
    encodeUUID(state, node, value);
  } else if constexpr (std::is_same_v<T, Date>) {
    encodeDate(state, node, value, where);
  } else if constexpr (RawValueEnum<T>) {
    encodeString(state, node, rawValue(value));
  } else if constexpr (IsVector<T>::value) {
    encodeList(value, state, node, where);
  } else if constexpr (IsStringMap<T>::value) {
    encodeStringMap(value, state, node, where);
  } else if constexpr (HasCodingFields<T>) {
    encodeFields(value, state, node, where);
  } else {
    Encoder encoder(state, node, where.path());
    encodeValue(value, encoder);
  }
}

}  // namespace detail

}  // namespace platform
