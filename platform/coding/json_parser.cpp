#include "platform/coding/json_parser.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/coding/coding_error.h"
#include "platform/coding/member_index.h"

namespace platform {

namespace {

// "syntax error while parsing value - invalid literal" out of the parser's
// message: what follows, from "; last read", is the text read.
std::string faultKind(std::string_view message) {
  const auto start = message.find("syntax error");
  if (start == std::string_view::npos) return "syntax error";
  message.remove_prefix(start);
  return std::string(message.substr(0, message.find("; last read")));
}

// Builds the document from the parser's events. nlohmann's own builder puts
// each member through ordered_map's linear search; this one appends members
// and finds repeated keys through a per-object index.
class DocumentBuilder {
 public:
  static constexpr std::size_t kReservedMembers = 8;

  using number_integer_t = JsonValue::number_integer_t;
  using number_unsigned_t = JsonValue::number_unsigned_t;
  using number_float_t = JsonValue::number_float_t;
  using string_t = JsonValue::string_t;
  using binary_t = JsonValue::binary_t;

  bool null() { return place(nullptr); }
  bool boolean(bool value) { return place(value); }
  bool number_integer(number_integer_t value) { return place(value); }
  bool number_unsigned(number_unsigned_t value) { return place(value); }
  bool number_float(number_float_t value, const string_t&) { return place(value); }
  bool string(string_t& value) { return place(std::move(value)); }
  bool binary(binary_t&) { return false; }  // JSON text has no binary values

  bool start_object(std::size_t) { return open(JsonValue::object()); }
  bool start_array(std::size_t) { return open(JsonValue::array()); }
  bool key(string_t& name) {
    levels_.back().key = std::move(name);
    return true;
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  // The parser's own message quotes the text around the fault, and tokens
  // and personal data pass through here: the error kept names only the
  // position and the kind of the fault.
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::json::exception& error) {
    if (dynamic_cast<const nlohmann::json::out_of_range*>(&error)) {
      parserError_ = std::make_exception_ptr(nlohmann::json::out_of_range::create(
          error.id, "number overflow at byte " + std::to_string(position), nullptr));
    } else {
      parserError_ = std::make_exception_ptr(nlohmann::json::parse_error::create(
          error.id, position, faultKind(error.what()), nullptr));
    }
    return false;
  }

  JsonValue& root() { return root_; }
  const std::optional<CodingPath>& tooDeepAt() const { return tooDeepAt_; }
  std::exception_ptr parserError() const { return parserError_; }

 private:
  struct Level {
    JsonValue* container;
    // The key of the member being read (objects), until it is stored.
    string_t key;
    detail::MemberIndex positions;
  };

  // Puts a value where the parser stands and returns where it went.
  template <class V>
  JsonValue* store(V&& value) {
    if (levels_.empty()) {
      root_ = JsonValue(std::forward<V>(value));
      return &root_;
    }
    Level& level = levels_.back();
    if (level.container->is_array()) {
      auto& elements = level.container->get_ref<JsonValue::array_t&>();
      elements.emplace_back(std::forward<V>(value));
      return &elements.back();
    }
    return &storeMember(level, JsonValue(std::forward<V>(value)));
  }

  // A repeated key keeps its first place and takes the new value.
  static JsonValue& storeMember(Level& level, JsonValue&& value) {
    auto& members = static_cast<JsonValue::object_t::Container&>(
        level.container->get_ref<JsonValue::object_t&>());
    const auto existing =
        level.positions.find(level.key, members.size(),
                             [&](std::size_t i) -> std::string_view { return members[i].first; });
    if (existing) {
      members[*existing].second = std::move(value);
      return members[*existing].second;
    }
    members.emplace_back(std::move(level.key), std::move(value));
    return members.back().second;
  }

  template <class V>
  bool place(V&& value) {
    store(std::forward<V>(value));
    return true;
  }

  bool open(JsonValue container) {
    if (levels_.size() >= static_cast<std::size_t>(kMaxJSONNestingDepth)) {
      tooDeepAt_ = pathToNext();
      return false;
    }
    JsonValue* placed = store(std::move(container));
    // Most objects have a few members: room for them at once saves the
    // reallocations that moving members costs.
    if (placed->is_object()) {
      static_cast<JsonValue::object_t::Container&>(placed->get_ref<JsonValue::object_t&>())
          .reserve(kReservedMembers);
    }
    levels_.push_back(Level{placed, {}, {}});
    return true;
  }

  bool close() {
    levels_.pop_back();
    return true;
  }

  // The path of the value that the parser is about to place. Built only
  // when a text is refused.
  CodingPath pathToNext() const {
    CodingPath path;
    for (std::size_t i = 0; i < levels_.size(); ++i) {
      const JsonValue& container = *levels_[i].container;
      const JsonValue* open = i + 1 < levels_.size() ? levels_[i + 1].container : nullptr;
      if (container.is_array()) {
        // An enclosing array holds the open element last; the innermost one
        // is about to append it.
        const std::size_t size = container.size();
        path = path.appending(CodingKey::index(static_cast<int>(open ? size - 1 : size)));
      } else if (open) {
        for (const auto& [name, member] : container.get_ref<const JsonValue::object_t&>()) {
          if (&member == open) path = path.appending(CodingKey{name, std::nullopt});
        }
      } else {
        path = path.appending(CodingKey{levels_[i].key, std::nullopt});
      }
    }
    return path;
  }

  JsonValue root_;
  std::vector<Level> levels_;
  std::optional<CodingPath> tooDeepAt_;
  std::exception_ptr parserError_;
};

}  // namespace

JsonValue parseJSON(std::string_view text) {
  DocumentBuilder builder;
  const bool parsed =
      JsonValue::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                           /*strict=*/true, /*ignore_comments=*/false);
  if (builder.tooDeepAt()) {
    throw DecodingError::dataCorrupted({*builder.tooDeepAt(),
                                        "The given data was nested deeper than " +
                                            std::to_string(kMaxJSONNestingDepth) + " levels.",
                                        nullptr});
  }
  if (!parsed) {
    throw DecodingError::dataCorrupted(
        {CodingPath(), "The given data was not valid JSON.", builder.parserError()});
  }
  return std::move(builder.root());
}

}  // namespace platform
