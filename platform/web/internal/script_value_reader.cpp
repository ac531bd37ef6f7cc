#include "platform/web/internal/script_value_reader.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace platform::detail {
namespace {

using Document = nlohmann::json;

// The parser's events build the value in place. An array collects numbers
// packed until its first element of another kind.
class Builder {
 public:
  Builder(const std::span<const double>* numbers, std::span<std::string> strings)
      : numbers_(numbers), strings_(strings), stringsUsed_(strings.size(), false) {}

  std::optional<ScriptValue> take() { return std::move(result_); }

  bool null() { return add(nullptr); }
  bool boolean(bool value) { return add(value); }
  // Integers become doubles, so those past 2^53 may round: 9007199254740993 is held as
  // 9007199254740992.
  bool number_integer(std::int64_t value) { return addNumber(static_cast<double>(value)); }
  bool number_unsigned(std::uint64_t value) { return addNumber(static_cast<double>(value)); }
  bool number_float(double value, const std::string&) { return addNumber(value); }
  bool string(std::string& value) { return add(std::move(value)); }
  bool binary(Document::binary_t&) { return false; }

  bool start_object(std::size_t) { return open(true); }
  bool key(std::string& name) {
    Frame& frame = frames_.back();
    if (numbers_ == nullptr) {
      frame.key = std::move(name);
    } else if ((name == "#" || name == "n" || name == "s") && frame.object.empty()) {
      frame.isPacked = true;
      frame.key = std::move(name);
    } else if (!name.empty() && name.front() == '.' && !frame.isPacked) {
      frame.key = name.substr(1);
    } else {
      return false;
    }
    return true;
  }
  bool end_object() {
    Frame frame = std::move(frames_.back());
    // Popped before adding, so that add() sees the enclosing frame.
    frames_.pop_back();
    if (!frame.isPacked) return add(std::move(frame.object));
    if (frame.stringIndex >= 0) return addString(frame);
    const double size = static_cast<double>(numbers_->size());
    // With 10 numbers, offset 4 and length 6 fit, length 7 does not. A field never given is still
    // -1 and fails here, before the casts below.
    const bool fits =
        frame.offset >= 0 && frame.length >= 1 && frame.offset + frame.length <= size &&
        std::trunc(frame.offset) == frame.offset && std::trunc(frame.length) == frame.length;
    if (!fits) return false;
    const auto first = numbers_->begin() + static_cast<std::ptrdiff_t>(frame.offset);
    return add(ScriptValue::Numbers(first, first + static_cast<std::ptrdiff_t>(frame.length)));
  }

  bool start_array(std::size_t) { return open(false); }
  bool end_array() {
    Frame frame = std::move(frames_.back());
    frames_.pop_back();
    // [1, 2] ends as Numbers; [] has no numbers and stays an empty Array.
    if (!frame.mixed && !frame.numbers.empty()) return add(std::move(frame.numbers));
    return add(std::move(frame.array));
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    return false;
  }

 private:
  struct Frame {
    bool isObject = false;
    ScriptValue::Object object;
    std::string key;
    // An array of numbers only, so far.
    ScriptValue::Numbers numbers;
    ScriptValue::Array array;
    bool mixed = false;
    // An object standing for packed numbers (page value text only).
    bool isPacked = false;
    // -1 means not given, since real offsets and indices start at 0.
    double offset = -1;
    double length = -1;
    double stringIndex = -1;
  };

  // {"s": index} alone, each index once.
  bool addString(const Frame& frame) {
    const double index = frame.stringIndex;
    if (frame.offset >= 0 || frame.length >= 0 || std::trunc(index) != index ||
        index >= static_cast<double>(strings_.size())) {
      return false;
    }
    const auto at = static_cast<std::size_t>(index);
    // The string is moved out below, so a second use would find it gone.
    if (stringsUsed_[at]) return false;
    stringsUsed_[at] = true;
    return add(std::move(strings_[at]));
  }

  // At a maximumDepth of 64 the 64th nested container opens and the 65th is refused; scalars take
  // no frame.
  bool open(bool isObject) {
    // Refused before anything deeper is read, so that no reader of the value
    // recurses past the limit.
    if (frames_.size() >= static_cast<std::size_t>(ScriptValue::maximumDepth)) return false;
    frames_.emplace_back().isObject = isObject;
    return true;
  }

  bool addNumber(double value) {
    if (!frames_.empty()) {
      Frame& frame = frames_.back();
      if (frame.isPacked) {
        (frame.key == "#"   ? frame.offset
         : frame.key == "n" ? frame.length
                            : frame.stringIndex) = value;
        return true;
      }
      if (!frame.isObject && !frame.mixed) {
        frame.numbers.push_back(value);
        return true;
      }
    }
    return add(value);
  }

  bool add(ScriptValue value) {
    if (frames_.empty()) {
      result_ = std::move(value);
      return true;
    }
    Frame& frame = frames_.back();
    if (frame.isPacked) return false;
    if (frame.isObject) {
      // For a repeated name the last value wins.
      frame.object.insert_or_assign(std::move(frame.key), std::move(value));
      return true;
    }
    // In [1, 2, "a", 3] the "a" first moves 1 and 2 into the array, keeping the order; 3 then
    // comes straight here.
    if (!frame.mixed) {
      frame.mixed = true;
      frame.array.reserve(frame.numbers.size() + 1);
      for (const double number : frame.numbers) frame.array.emplace_back(number);
      frame.numbers = {};
    }
    frame.array.push_back(std::move(value));
    return true;
  }

  const std::span<const double>* numbers_;
  std::span<std::string> strings_;
  std::vector<bool> stringsUsed_;
  std::vector<Frame> frames_;
  std::optional<ScriptValue> result_;
};

std::optional<ScriptValue> read(std::string_view text, const std::span<const double>* numbers,
                                std::span<std::string> strings) {
  Builder builder(numbers, strings);
  if (!Document::sax_parse(text.begin(), text.end(), &builder)) return std::nullopt;
  return builder.take();
}

}  // namespace

std::optional<ScriptValue> readJSONText(std::string_view text) {
  return read(text, nullptr, {});
}

std::optional<ScriptValue> readPageValueText(std::string_view text, std::span<const double> numbers,
                                             std::span<std::string> strings) {
  return read(text, &numbers, strings);
}

}  // namespace platform::detail
