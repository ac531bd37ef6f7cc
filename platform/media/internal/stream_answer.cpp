/*
 * Turns an HTTP answer's headers into the plain numbers and validators that `StreamState` checks
 * its transfers by. A header that does not parse leaves its fields empty instead of failing the
 * answer.
 */
#include "platform/media/internal/stream_answer.h"

#include <charconv>
#include <string_view>

namespace platform::detail {
namespace {

std::optional<std::uint64_t> number(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be digits that fit 64 bits: "12a", "-1" and an empty text give nothing.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void readContentRange(std::string_view range, StreamAnswer& answer) {
  const auto slash = range.find('/');
  if (!range.starts_with("bytes ") || slash == std::string_view::npos) return;
  // The prefix holds no slash, so `slash` is at least 6. "bytes 0-499/1200" gives the span "0-499"
  // and the total 1200.
  const auto span = range.substr(6, slash - 6);
  const auto totalText = range.substr(slash + 1);
  const auto total = number(totalText);
  // A total that is neither a number nor "*" leaves the whole field unread.
  if (!total && totalText != "*") return;
  if (span == "*") {
    answer.unsatisfiedTotal = total;
    return;
  }
  const auto dash = span.find('-');
  if (dash == std::string_view::npos) return;
  const auto first = number(span.substr(0, dash));
  const auto last = number(span.substr(dash + 1));
  // Set together or not at all; whether first lies after last is left to `StreamState::answer`.
  if (!first || !last) return;
  answer.first = first;
  answer.last = last;
  answer.rangeTotal = total;
}

}  // namespace

StreamAnswer answerOf(const HTTPURLResponse& response) {
  StreamAnswer answer;
  answer.status = response.statusCode;
  if (const auto range = response.value("Content-Range")) {
    answer.rangeSent = true;
    readContentRange(*range, answer);
  }
  // A compressed body's length is not the video's.
  if (const auto length = response.value("Content-Length");
      length && !response.value("Content-Encoding"))
    answer.bodyLength = number(*length);
  answer.entityTag = response.value("ETag");
  answer.lastModified = response.value("Last-Modified");
  return answer;
}

}  // namespace platform::detail
