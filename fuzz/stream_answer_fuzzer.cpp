// A network video answer's head, as any server may send it: what `answerOf`
// reads of it is what a plain reading of the fields gives, and nothing of a
// field that is not well formed. A Content-Range is read only as
// "bytes first-last/total" (the total possibly "*") or "bytes */total";
// a Content-Length only as digits, and not beside a Content-Encoding.
//
// The input: a byte for the status (odd: 416; even: 200 + its half % 100),
// then header lines "Name: value" separated by '\n'.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/http/url.h"
#include "platform/media/internal/stream_answer.h"

namespace {

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Digits only, within 64 bits.
std::optional<std::uint64_t> digits(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// Splits `text` at the first `separator`: the part before it, and `text`
// left with the part after it; none without one.
std::optional<std::string_view> before(std::string_view& text, char separator) {
  const auto at = text.find(separator);
  if (at == std::string_view::npos) return std::nullopt;
  const auto part = text.substr(0, at);
  text.remove_prefix(at + 1);
  return part;
}

// The Content-Range as the grammar reads it.
platform::detail::StreamAnswer expectedRange(std::string_view range) {
  platform::detail::StreamAnswer expected;
  if (!range.starts_with("bytes ")) return expected;
  range.remove_prefix(6);
  if (range.starts_with("*/")) {
    expected.unsatisfiedTotal = digits(range.substr(2));
    return expected;
  }
  const auto first = before(range, '-');
  const auto last = before(range, '/');
  if (!first || !last) return expected;
  const auto total = digits(range);
  if (!digits(*first) || !digits(*last) || (!total && range != "*")) return expected;
  expected.first = digits(*first);
  expected.last = digits(*last);
  expected.rangeTotal = total;
  return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // 200 to 299, or 416.
  const int status = data[0] % 2 ? 416 : 200 + data[0] / 2 % 100;
  std::string_view text = fuzz::asText(data + 1, size - 1);
  platform::HTTPURLResponse response{
      *platform::URL::fromString("http://127.0.0.1/clip.mp4"), status, {}};
  while (!text.empty()) {
    auto line = before(text, '\n').value_or(text);
    if (line.size() == text.size()) text = {};
    const auto name = before(line, ':');
    if (!name) continue;
    if (line.starts_with(' ')) line.remove_prefix(1);
    response.allHeaderFields.emplace_back(std::string(*name), std::string(line));
  }
  const auto field = [&](std::string_view wanted) -> std::optional<std::string> {
    for (const auto& [name, value] : response.allHeaderFields)
      if (sameName(name, wanted)) return value;
    return std::nullopt;
  };

  const auto answer = platform::detail::answerOf(response);
  fuzz::require(answer.status == status, "the status as sent");
  const auto range = field("Content-Range");
  fuzz::require(answer.rangeSent == range.has_value(), "a Content-Range sent is told");
  const auto expected = expectedRange(range.value_or(""));
  fuzz::require(answer.first == expected.first && answer.last == expected.last &&
                    answer.rangeTotal == expected.rangeTotal,
                "a Content-Range read only when well formed, as written");
  fuzz::require(answer.unsatisfiedTotal == expected.unsatisfiedTotal,
                "an unsatisfied range's total read only when well formed");
  const auto length = field("Content-Length");
  const auto bodyLength = field("Content-Encoding") ? std::nullopt : digits(length.value_or(""));
  fuzz::require(answer.bodyLength == bodyLength,
                "a Content-Length read only as digits, and not of an encoded body");
  fuzz::require(answer.entityTag == field("ETag") && answer.lastModified == field("Last-Modified"),
                "the validators as sent");
  return 0;
}
