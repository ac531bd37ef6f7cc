/*
 * Builds the encoded document as a tree of nodes held in one shared EncodingState, with strings
 * and keys gathered in a single text buffer. Nodes name each other by id, so encoders and
 * containers are light handles: a state pointer, a node id and a coding path. A container first
 * turns its node into an object or array, then obtains an empty child slot for a member or
 * element, and an encode function fills that slot. Writing a scalar replaces what the node held,
 * while opening a container demands an empty node or one already of that kind.
 */
#include "platform/coding/encoder.h"

#include <cmath>

#include "platform/coding/encoding_state.h"
#include "platform/coding/fatal_error.h"
#include "platform/coding/key_conversion.h"

namespace platform {

namespace detail {

namespace {

// Gives the node a new value; where it stands (its key, the next member)
// stays.
Node& reset(EncodingState& state, NodeId id, Node::Kind kind) {
  // Former children are only unlinked; their nodes and text stay in the state. The caller must
  // store the value that matches `kind` through the returned reference.
  Node& node = state.nodes[id];
  node.kind = kind;
  node.first = Node::kNone;
  node.last = Node::kNone;
  node.count = 0;
  return node;
}

Node::Text appendText(EncodingState& state, std::string_view text) {
  // Offsets and lengths are kept in 32 bits, so the total is checked before either is narrowed.
  if (state.texts.size() + text.size() > UINT32_MAX) {
    fatalError("An encoded document's text exceeds 4 GiB.");
  }
  // The offset is taken before the append moves the end: with 2 bytes stored, adding "name" gives
  // offset 2, length 4.
  const Node::Text appended{static_cast<std::uint32_t>(state.texts.size()),
                            static_cast<std::uint32_t>(text.size())};
  state.texts.append(text);
  return appended;
}

// Adds an empty node as the last child of the container `parent`.
NodeId appendChild(EncodingState& state, NodeId parent) {
  const NodeId id = state.add();
  // Look the container up only after add(), so the reference holds even if adding moves the nodes.
  Node& container = state.nodes[parent];
  // Keeping `last` makes appending constant-time and preserves order. Adding ids 3 and 7 to an
  // empty container gives first 3, 3's next 7, last 7, count 2.
  if (container.last == Node::kNone) {
    container.first = id;
  } else {
    state.nodes[container.last].next = id;
  }
  container.last = id;
  ++container.count;
  return id;
}

[[noreturn]] void throwNonFinite(double value, const Where& where) {
  throw EncodingError::invalidValue(
      value, {where.path(),
              std::isnan(value) ? "Unable to encode NaN directly in JSON."
                                : "Unable to encode infinity directly in JSON.",
              {}});
}

}  // namespace

void encodeNull(EncodingState& state, NodeId node) {
  reset(state, node, Node::Kind::null);
}

void encodeBool(EncodingState& state, NodeId node, bool value) {
  reset(state, node, Node::Kind::boolean).boolean = value;
}

void encodeInt64(EncodingState& state, NodeId node, std::int64_t value) {
  reset(state, node, Node::Kind::integer).integer = value;
}

void encodeUInt64(EncodingState& state, NodeId node, std::uint64_t value) {
  reset(state, node, Node::Kind::unsignedInteger).unsignedInteger = value;
}

void encodeDouble(EncodingState& state, NodeId node, double value, const Where& where) {
  // Checked before the reset, so a rejected value leaves the node unchanged.
  if (!std::isfinite(value)) throwNonFinite(value, where);
  reset(state, node, Node::Kind::floating).floating = value;
}

void encodeFloat(EncodingState& state, NodeId node, float value, const Where& where) {
  if (!std::isfinite(value)) throwNonFinite(value, where);
  // Written in the shortest form that reads back as the same float.
  reset(state, node, Node::Kind::singleFloat).singleFloat = value;
}

void encodeString(EncodingState& state, NodeId node, std::string_view value) {
  // The bytes are copied into the state, so `value` need only live for this call; the callers
  // below can pass temporaries.
  const Node::Text text = appendText(state, value);
  reset(state, node, Node::Kind::string).text = text;
}

void encodeData(EncodingState& state, NodeId node, const Data& value) {
  encodeString(state, node, value.base64EncodedString());
}

void encodeUUID(EncodingState& state, NodeId node, const UUID& value) {
  encodeString(state, node, value.uuidString());
}

void encodeDate(EncodingState& state, NodeId node, Date value, const Where& where) {
  using Kind = DateEncodingStrategy::Kind;
  const auto& strategy = state.options.dateEncodingStrategy;
  // Numeric forms go through encodeDouble, so a date with a non-finite time fails like any other
  // such number.
  switch (strategy.kind) {
    case Kind::deferredToDate:
      return encodeDouble(state, node, value.timeIntervalSinceReferenceDate(), where);
    case Kind::secondsSince1970:
      return encodeDouble(state, node, value.timeIntervalSince1970(), where);
    case Kind::millisecondsSince1970:
      // 1.5 seconds becomes 1500.0; fractions of a millisecond are kept.
      return encodeDouble(state, node, value.timeIntervalSince1970() * 1000.0, where);
    case Kind::iso8601:
      return encodeString(state, node, ISO8601::string(value));
    case Kind::formatted:
      return encodeString(state, node, strategy.formatter->string(value));
    case Kind::custom: {
      // The custom writer gets an encoder on this same node, so whatever it writes takes the
      // date's place.
      Encoder encoder(state, node, where.path());
      strategy.write(value, encoder);
      return;
    }
  }
}

}  // namespace detail

using detail::Node;

namespace {

// Makes the node a container of `kind`, or finds it already one.
void becomeContainer(detail::EncodingState& state, detail::NodeId id, Node::Kind kind) {
  Node& node = state.nodes[id];
  // Reopening keeps the existing children, so later writes add to them.
  if (node.kind == kind) return;
  if (node.kind != Node::Kind::empty) {
    fatalError("Attempt to open a container at a position that already holds another value.");
  }
  node.kind = kind;
}

}  // namespace

const EncodingOptions& Encoder::options() const {
  return state_->options;
}

KeyedEncodingContainer Encoder::container() {
  becomeContainer(*state_, node_, Node::Kind::object);
  return KeyedEncodingContainer(
      *state_, node_, path_,
      state_->options.keyEncodingStrategy == KeyEncodingStrategy::convertToSnakeCase);
}

KeyedEncodingContainer Encoder::containerWithoutKeyConversion() {
  // Works on the same node as container(), so both handles add to one object and differ only in
  // how they treat keys.
  becomeContainer(*state_, node_, Node::Kind::object);
  return KeyedEncodingContainer(*state_, node_, path_, false);
}

UnkeyedEncodingContainer Encoder::unkeyedContainer() {
  becomeContainer(*state_, node_, Node::Kind::array);
  return UnkeyedEncodingContainer(*state_, node_, path_);
}

SingleValueEncodingContainer Encoder::singleValueContainer() {
  return SingleValueEncodingContainer(*this);
}

namespace detail {

// Called before any element is added, so an empty list still becomes an array.
void beginArray(EncodingState& state, NodeId node) {
  becomeContainer(state, node, Node::Kind::array);
}

NodeId appendElement(EncodingState& state, NodeId array) {
  return appendChild(state, array);
}

void beginObject(EncodingState& state, NodeId node) {
  becomeContainer(state, node, Node::Kind::object);
}

NodeId memberSlot(EncodingState& state, NodeId object, std::string_view key, bool convertKey) {
  // Declared outside the `if` because `key` may view it until the function ends.
  std::string converted;
  if (convertKey) {
    converted = convertToSnakeCase(key);
    key = converted;
  }
  // Keys are compared after conversion, so two keys that convert to the same text share one
  // member. The scan is linear: adding 100 distinct members takes 4950 comparisons.
  for (NodeId id = state.nodes[object].first; id != Node::kNone; id = state.nodes[id].next) {
    if (state.textOf(state.nodes[id].key) == key) {
      // The slot keeps its place: writing a, b, then a again gives a with the new value, followed
      // by b.
      reset(state, id, Node::Kind::empty);
      return id;
    }
  }
  const Node::Text text = appendText(state, key);
  const NodeId id = appendChild(state, object);
  state.nodes[id].key = text;
  return id;
}

// Lets the header's templates ask this while EncodingState is only forward-declared there.
bool convertsKeys(const EncodingState& state) {
  return state.options.keyEncodingStrategy == KeyEncodingStrategy::convertToSnakeCase;
}

}  // namespace detail

detail::NodeId KeyedEncodingContainer::member(std::string_view key) {
  return detail::memberSlot(*state_, node_, key, convertKeys_);
}

void KeyedEncodingContainer::encodeNil(std::string_view key) {
  detail::encodeNull(*state_, member(key));
}

// Each call empties the member first, so a second call with the same key discards what the first
// one wrote, unlike repeated calls to Encoder::container().
KeyedEncodingContainer KeyedEncodingContainer::nestedContainer(std::string_view key) {
  return superEncoder(key).container();
}

UnkeyedEncodingContainer KeyedEncodingContainer::nestedUnkeyedContainer(std::string_view key) {
  return superEncoder(key).unkeyedContainer();
}

Encoder KeyedEncodingContainer::superEncoder(std::string_view key) {
  const detail::NodeId id = member(key);
  // The path takes the key as the caller gave it, before any conversion.
  return Encoder(*state_, id, detail::Where::member(path_, key).path());
}

int UnkeyedEncodingContainer::count() const {
  return static_cast<int>(state_->nodes[node_].count);
}

detail::NodeId UnkeyedEncodingContainer::append() {
  return detail::appendElement(*state_, node_);
}

void UnkeyedEncodingContainer::encodeNil() {
  detail::encodeNull(*state_, append());
}

KeyedEncodingContainer UnkeyedEncodingContainer::nestedContainer() {
  return superEncoder().container();
}

UnkeyedEncodingContainer UnkeyedEncodingContainer::nestedUnkeyedContainer() {
  return superEncoder().unkeyedContainer();
}

Encoder UnkeyedEncodingContainer::superEncoder() {
  // Read before append() raises the count: with two elements present, the new one gets index 2.
  const int index = count();
  const detail::NodeId id = append();
  return Encoder(*state_, id, path_.appending(CodingKey::index(index)));
}

void SingleValueEncodingContainer::encodeNil() {
  detail::encodeNull(*encoder_.state_, encoder_.node_);
}

}  // namespace platform
