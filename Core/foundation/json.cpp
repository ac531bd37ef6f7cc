/*
 * Builds the JSON value from untyped values or a decoder, writes it to an encoder, and compares
 * and hashes it. Arrays and objects are held as shared pointers to const payloads. Two notions of
 * sameness stand side by side: operator== takes strings and keys under canonical equivalence and
 * numbers by floating-point rules, while isIdentical goes by bytes and bit patterns. hashValue
 * follows operator==, so a change to how one kind compares must be matched in the hash.
 */
#include "Core/foundation/json.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "Core/foundation/untyped_value.h"
#include "platform/coding/decoder.h"
#include "platform/coding/encoder.h"
#include "platform/text/unicode.h"

namespace core {

namespace {

// Fixed discriminators of the cases, fed first when hashing.
enum class HashDiscriminator : std::uint64_t {
  // The numbers must be distinct. The number 0 and the boolean false both feed a zero as content,
  // so only the discriminator keeps their hashes apart.
  number = 0,
  string = 1,
  boolean = 2,
  date = 3,
  null = 4,
  array = 5,
  object = 6
};

// Each step can be undone modulo 2^64, since the multipliers are odd, so different inputs give
// different results. Zero maps to zero, which is why the callers add a constant first.
std::uint64_t mix(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  x ^= x >> 31;
  return x;
}

// Folds values into a 64-bit state one after another, so the order of the combine calls counts.
// Reading the state or finalizing does not change it.
class Hasher {
 public:
  // A given seed lets a hasher carry on from another one's state, as the members of an object do.
  explicit Hasher(std::uint64_t seed = 0x6a09e667f3bcc908ULL) : state_(seed) {}
  void combine(std::uint64_t value) { state_ = mix(state_ ^ (value + 0x9e3779b97f4a7c15ULL)); }
  // std::hash may give other values in another library or another run of the program, so the
  // hashes are fit for use in memory but not for storing.
  void combine(std::string_view text) { combine(std::hash<std::string_view>{}(text)); }
  void combine(double value) {
    // -0 hashes as +0, since the two compare equal.
    combine(std::bit_cast<std::uint64_t>(value == 0 ? 0.0 : value));
  }
  std::uint64_t state() const { return state_; }
  std::uint64_t finalize() const { return mix(state_ + 0x2545f4914f6cdd1dULL); }

 private:
  std::uint64_t state_;
};

// By floating-point rules NaN is unequal even to itself, and -0 equals +0.
bool equalDoubles(double a, double b) {
  return a == b;
}

// An object's members under the canonical forms of their keys, sorted by
// them. Keys compare as strings do, under canonical equivalence, so one
// object can hold several members under one canonical key.
std::vector<std::pair<std::string, const JSON*>> canonicalMembers(const JSON::Object& members) {
  // The pointers lead into `members`, which must outlive the result and stay unchanged meanwhile.
  std::vector<std::pair<std::string, const JSON*>> canonical;
  canonical.reserve(members.size());
  for (const auto& [key, member] : members) {
    canonical.emplace_back(platform::canonicalDecomposition(key), &member);
  }
  // Members with the same canonical key end up next to each other in no particular order;
  // equalValueSets does not depend on one.
  std::sort(canonical.begin(), canonical.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return canonical;
}

// The values under one canonical key compare as a multiset: each value of
// `left` pairs off with an equal one of `right`. Hashes rule out unequal
// pairs before any deep comparison.
bool equalValueSets(const std::vector<const JSON*>& left, const std::vector<const JSON*>& right) {
  if (left.size() != right.size()) return false;
  // With one value on each side there is nothing to pair off, so the hashes are not computed.
  if (left.size() == 1) return *left.front() == *right.front();
  std::vector<std::size_t> rightHashes;
  for (const JSON* value : right) rightHashes.push_back(value->hashValue());
  // A value on the right is used up once paired. With 1, 1, 2 against 1, 2, 2 the second 1 finds
  // no free partner, and the sets differ.
  std::vector<bool> paired(right.size(), false);
  for (const JSON* value : left) {
    const std::size_t hash = value->hashValue();
    bool found = false;
    for (std::size_t i = 0; i < right.size() && !found; ++i) {
      // Taking the first equal partner is enough, with no need to go back: equality is transitive,
      // so all equal candidates are interchangeable.
      found = !paired[i] && rightHashes[i] == hash && *right[i] == *value;
      if (found) paired[i] = true;
    }
    if (!found) return false;
  }
  return true;
}

// Equal when every canonical key holds equal values on both sides, so the
// comparison is symmetric whatever keys the objects share byte for byte.
bool equalObjects(const JSON::Object& a, const JSON::Object& b) {
  // Equal sizes also keep `end` within `right` in the loop below, which checks it only against
  // `left`.
  if (a.size() != b.size()) return false;
  const auto left = canonicalMembers(a);
  const auto right = canonicalMembers(b);
  std::vector<const JSON*> leftValues;
  std::vector<const JSON*> rightValues;
  // Each pass handles one run of the same canonical key. With keys a, a, b against a, b, b the
  // first run fails at index 1, where the right side already holds b.
  for (std::size_t start = 0; start < left.size();) {
    const std::string& key = left[start].first;
    leftValues.clear();
    rightValues.clear();
    std::size_t end = start;
    for (; end < left.size() && left[end].first == key; ++end) {
      if (right[end].first != key) return false;
      leftValues.push_back(left[end].second);
      rightValues.push_back(right[end].second);
    }
    // Both sides must hold the key exactly as often.
    if (end < right.size() && right[end].first == key) return false;
    if (!equalValueSets(leftValues, rightValues)) return false;
    start = end;
  }
  return true;
}

// Feeds the discriminator and then the content, following operator== kind by kind: whatever
// compares equal must feed the same values.
void hash(const JSON& value, Hasher& hasher) {
  switch (value.kind()) {
    case JSON::Kind::number:
      hasher.combine(static_cast<std::uint64_t>(HashDiscriminator::number));
      hasher.combine(*value.asNumber());
      break;
    case JSON::Kind::string:
      hasher.combine(static_cast<std::uint64_t>(HashDiscriminator::string));
      // Strings compare under canonical equivalence, so they are decomposed first: an accented
      // letter written as one code point or as letter plus accent hashes alike.
      hasher.combine(std::string_view(platform::canonicalDecomposition(*value.asString())));
      break;
    case JSON::Kind::boolean:
      hasher.combine(static_cast<std::uint64_t>(HashDiscriminator::boolean));
      hasher.combine(std::uint64_t{*value.asBoolean() ? 1u : 0u});
      break;
    case JSON::Kind::date:
      hasher.combine(static_cast<std::uint64_t>(HashDiscriminator::date));
      hasher.combine(value.asDate()->timeIntervalSince1970());
      break;
    case JSON::Kind::null:
      hasher.combine(static_cast<std::uint64_t>(HashDiscriminator::null));
      break;
    case JSON::Kind::array: {
      hasher.combine(static_cast<std::uint64_t>(HashDiscriminator::array));
      const auto& elements = *value.asArray();
      // The size marks where nested arrays end. Without it [[1], 2] and [[1, 2]] would feed the
      // same sequence.
      hasher.combine(static_cast<std::uint64_t>(elements.size()));
      for (const auto& element : elements) hash(element, hasher);
      break;
    }
    case JSON::Kind::object: {
      hasher.combine(static_cast<std::uint64_t>(HashDiscriminator::object));
      // Members are hashed on their own under their canonical keys and
      // added up, so member order plays no part and members under one
      // canonical key count as a multiset, as equality takes them.
      std::uint64_t combined = 0;
      for (const auto& [key, member] : *value.asObject()) {
        // Every member starts from the same state, as `hasher` stays untouched until the sum is
        // complete. Feeding it inside the loop would bring the map's iteration order into the
        // hash.
        Hasher memberHasher(hasher.state());
        memberHasher.combine(std::string_view(platform::canonicalDecomposition(key)));
        hash(member, memberHasher);
        // Unsigned addition wraps around on overflow and gives the same sum in whatever order the
        // members come.
        combined += memberHasher.finalize();
      }
      hasher.combine(combined);
      break;
    }
  }
}

}  // namespace

JSON JSON::date(platform::Date value) {
  JSON result;
  result.storage_.emplace<platform::Date>(value);
  return result;
}

JSON JSON::array(Array elements) {
  JSON result;
  // The payload is const because several values may hold it: none can change what another sees.
  result.storage_ = std::make_shared<const Array>(std::move(elements));
  return result;
}

JSON JSON::object(Object members) {
  JSON result;
  result.storage_ = std::make_shared<const Object>(std::move(members));
  return result;
}

JSON JSON::emptyObject() {
  // Built once on first use, which the language makes thread-safe for a local static; later calls
  // return copies of it.
  static const JSON shared = JSON::object({});
  return shared;
}

// Null for every other kind. The pointer does not own the array, so it is valid only while a value
// holding that payload exists.
const JSON::Array* JSON::asArray() const {
  const auto* payload = std::get_if<std::shared_ptr<const Array>>(&storage_);
  return payload != nullptr ? payload->get() : nullptr;
}

const JSON::Object* JSON::asObject() const {
  const auto* payload = std::get_if<std::shared_ptr<const Object>>(&storage_);
  return payload != nullptr ? payload->get() : nullptr;
}

// Null, an empty object and an empty string are not empty arrays and give false.
bool JSON::isEmptyArray() const {
  const Array* elements = asArray();
  return elements != nullptr && elements->empty();
}

// Converts the whole tree, as containers run this constructor on their elements. The storage
// starts as null, and that is what remains if no kind below matches.
JSON::JSON(const UntypedValue& value) : storage_(nullptr) {
  const auto& storage = value.storage();
  // The kinds in the order in which they are tested; the first match decides.
  if (const auto* number = std::get_if<NumberObject>(&storage)) {
    // Only a number object that reports itself as the boolean singleton becomes a boolean; any
    // other becomes a number, whatever its value.
    if (number->isBooleanSingleton()) {
      storage_.emplace<bool>(number->boolValue());
    } else {
      storage_.emplace<double>(number->doubleValue());
    }
  } else if (const auto* real = std::get_if<double>(&storage)) {
    storage_.emplace<double>(*real);
  } else if (const auto* integer = std::get_if<std::int64_t>(&storage)) {
    // A double holds 53 bits of precision, so larger integers may be rounded: 9007199254740993
    // becomes 9007199254740992.
    storage_.emplace<double>(static_cast<double>(*integer));
  } else if (const auto* text = std::get_if<std::string>(&storage)) {
    storage_.emplace<std::string>(*text);
  } else if (const auto* uuid = std::get_if<platform::UUID>(&storage)) {
    // UUIDs, and further down URLs and opaque objects, become plain strings; the result no longer
    // shows which kind they had.
    storage_.emplace<std::string>(uuid->uuidString());
  } else if (const auto* flag = std::get_if<bool>(&storage)) {
    storage_.emplace<bool>(*flag);
  } else if (const auto* date = std::get_if<platform::Date>(&storage)) {
    storage_.emplace<platform::Date>(*date);
  } else if (const auto* jsonArray = std::get_if<Array>(&storage)) {
    *this = array(*jsonArray);
  } else if (const auto* untypedArray = std::get_if<UntypedArray>(&storage)) {
    Array elements;
    elements.reserve(untypedArray->size());
    for (const auto& element : *untypedArray) elements.emplace_back(element);
    *this = array(std::move(elements));
  } else if (const auto* numbers = std::get_if<UntypedNumbers>(&storage)) {
    *this = array(Array(numbers->values.begin(), numbers->values.end()));
  } else if (const auto* jsonObject = std::get_if<Object>(&storage)) {
    *this = object(*jsonObject);
  } else if (const auto* untypedMap = std::get_if<UntypedMap>(&storage)) {
    Object members;
    members.reserve(untypedMap->size());
    for (const auto& [key, member] : *untypedMap) members.emplace(key, JSON(member));
    *this = object(std::move(members));
  } else if (const auto* url = std::get_if<platform::URL>(&storage)) {
    storage_.emplace<std::string>(url->absoluteString());
  } else if (std::holds_alternative<NullObject>(storage)) {
    storage_.emplace<std::nullptr_t>(nullptr);
  } else if (const auto* other = std::get_if<OpaqueObject>(&storage)) {
    storage_.emplace<std::string>(other->description);
  }
}

namespace {

// The parsed value as a JSON, read in one walk without a decoder or a coding
// path per value. The result is the one that trying the readings in turn
// gives (object, array, number, string, boolean, date, null): a container
// with a value of no known kind inside is read as a date if it can be, and
// otherwise fails as a whole (nothing).
std::optional<JSON> fromParsed(const platform::JsonValue& value,
                               const platform::detail::Where& where,
                               const platform::DecodingOptions& options) {
  using Where = platform::detail::Where;
  using Type = platform::JsonValue::value_t;
  // A case that returns settles the reading, so a string that looks like a date stays a string.
  // Only a case that breaks goes on to the date attempt below the switch.
  switch (value.type()) {
    case Type::object: {
      const auto& members = value.get_ref<const platform::JsonValue::object_t&>();
      JSON::Object object;
      object.reserve(members.size());
      bool complete = true;
      for (const auto& [key, member] : members) {
        auto read = fromParsed(member, Where::member(where, key), options);
        if (!read) {
          complete = false;
          break;
        }
        object.insert_or_assign(key, std::move(*read));
      }
      if (complete) return JSON::object(std::move(object));
      break;
    }
    case Type::array: {
      const auto& elements = value.get_ref<const platform::JsonValue::array_t&>();
      JSON::Array array;
      array.reserve(elements.size());
      for (std::size_t i = 0; i < elements.size(); ++i) {
        auto read = fromParsed(elements[i], Where::element(where, static_cast<int>(i)), options);
        if (!read) break;
        array.push_back(std::move(*read));
      }
      // A short array marks a failure: if the second of three elements cannot be read, the size is
      // 1 instead of 3. An empty array passes, as 0 equals 0.
      if (array.size() == elements.size()) return JSON::array(std::move(array));
      break;
    }
    case Type::number_integer:
    case Type::number_unsigned:
    case Type::number_float:
      return JSON(value.get<double>());
    case Type::string:
      return JSON(value.get_ref<const std::string&>());
    case Type::boolean:
      return JSON(value.get<bool>());
    default:
      break;
  }
  // A date strategy may read any kind.
  if (auto date = platform::detail::decodeDateIfReadable(value, where, options)) {
    return JSON::date(*date);
  }
  // Tested after the date, so a date strategy that accepts null takes precedence over the null
  // value.
  if (value.is_null()) return JSON();
  // What is left is a container with an unreadable value inside, or a kind of the parser library
  // that has no counterpart here, such as binary data.
  return std::nullopt;
}

}  // namespace

JSON JSON::decode(const platform::Decoder& decoder) {
  auto read = fromParsed(decoder.parsedValue(), platform::detail::Where::self(decoder.codingPath()),
                         decoder.options());
  if (read) return std::move(*read);
  // The error carries the path of the value being decoded as a whole, as the walk does not report
  // which inner value failed.
  throw platform::DecodingError::dataCorrupted(
      {decoder.codingPath(), "Invalid JSON value.", nullptr});
}

void JSON::encode(platform::Encoder& encoder) const {
  auto slot = encoder.singleValueContainer();
  switch (kind()) {
    case Kind::number:
      slot.encode(*asNumber());
      break;
    case Kind::string:
      slot.encode(*asString());
      break;
    case Kind::boolean:
      slot.encode(*asBoolean());
      break;
    case Kind::date:
      slot.encode(*asDate());
      break;
    case Kind::array:
      slot.encode(*asArray());
      break;
    case Kind::object: {
      const Object& members = *asObject();
      // Members are written in key order, so the output does not depend on the map's iteration
      // order. Keys compare byte by byte, which puts "B" (66) before "a" (97). Sorting pointers
      // avoids copying the members.
      std::vector<const Object::value_type*> sorted;
      sorted.reserve(members.size());
      for (const auto& member : members) sorted.push_back(&member);
      std::sort(sorted.begin(), sorted.end(),
                [](const auto* a, const auto* b) { return a->first < b->first; });
      // The keys are content here, not field names, so they go through a container that leaves
      // them unconverted.
      auto container = encoder.containerWithoutKeyConversion();
      for (const auto* member : sorted) container.encode(member->first, member->second);
      break;
    }
    case Kind::null:
      slot.encodeNil();
      break;
  }
}

// Values of different kinds are never equal, so the number 1 differs from true and a date from its
// textual form.
bool operator==(const JSON& a, const JSON& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case JSON::Kind::number:
      return equalDoubles(*a.asNumber(), *b.asNumber());
    case JSON::Kind::string:
      return platform::canonicallyEqual(*a.asString(), *b.asString());
    case JSON::Kind::boolean:
      return *a.asBoolean() == *b.asBoolean();
    case JSON::Kind::date:
      return *a.asDate() == *b.asDate();
    case JSON::Kind::array: {
      // No shortcut for a shared payload: NaN inside equals nothing.
      return *a.asArray() == *b.asArray();
    }
    case JSON::Kind::object:
      return equalObjects(*a.asObject(), *b.asObject());
    case JSON::Kind::null:
      return true;
  }
  return false;
}

// Differs from operator== in both directions: a NaN is identical to one with the same bits, while
// +0 and -0, or two canonically equivalent strings with different bytes, are not identical.
bool JSON::isIdentical(const JSON& other) const {
  if (kind() != other.kind()) return false;
  switch (kind()) {
    case Kind::number:
      return std::bit_cast<std::uint64_t>(*asNumber()) ==
             std::bit_cast<std::uint64_t>(*other.asNumber());
    case Kind::string:
      return *asString() == *other.asString();
    case Kind::boolean:
      return *asBoolean() == *other.asBoolean();
    case Kind::date:
      return std::bit_cast<std::uint64_t>(asDate()->timeIntervalSince1970()) ==
             std::bit_cast<std::uint64_t>(other.asDate()->timeIntervalSince1970());
    case Kind::array: {
      const Array& elements = *asArray();
      const Array& others = *other.asArray();
      // A shared payload settles the question at once. This holds here because every value is
      // identical to itself, NaN included.
      if (&elements == &others) return true;
      // The sizes must be compared first, as std::equal reads as many elements from `others` as
      // `elements` has.
      return elements.size() == others.size() &&
             std::equal(elements.begin(), elements.end(), others.begin(),
                        [](const JSON& a, const JSON& b) { return a.isIdentical(b); });
    }
    case Kind::object: {
      const Object& members = *asObject();
      const Object& others = *other.asObject();
      if (&members == &others) return true;
      // With equal sizes and unique keys, finding each member of one side in the other covers both
      // directions.
      if (members.size() != others.size()) return false;
      for (const auto& [key, value] : members) {
        const auto found = others.find(key);
        if (found == others.end() || !value.isIdentical(found->second)) return false;
      }
      return true;
    }
    case Kind::null:
      return true;
  }
  return false;
}

// Equal values give equal hashes, but equal hashes do not prove equal values, so a match still
// needs a comparison, as in equalValueSets. The whole tree is walked on each call, as the result
// is not kept.
std::size_t JSON::hashValue() const {
  Hasher hasher;
  hash(*this, hasher);
  return static_cast<std::size_t>(hasher.finalize());
}

}  // namespace core
