// The window's decisions against scripted servers, each row a server as
// real ones misbehave, read as the player reads it (through to the end,
// perhaps a loop back to the start; a row may script the first reads), on
// a virtual clock: the requests it makes, and what the application is told.

#include "platform/media/internal/stream_state.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/http/url.h"
#include "platform/media/internal/stream_answer.h"
#include "platform/media/internal/stream_reasons.h"
#include "tests/support/row_name.h"

// A namespace of its own: the test files of a batch share a translation unit.
namespace platform::detail::state {
namespace {

using namespace std::chrono_literals;
using TimePoint = StreamState::TimePoint;

// A resource larger than the window, so that a loop asks for its start again.
constexpr std::size_t kCapacity = 256;
// Not a whole number of reads: the last read gets what is left.
constexpr std::uint64_t kLength = 950;
constexpr std::uint64_t kLimit = 100'000;
constexpr std::size_t kReadSize = 100;
// Half the window: a transfer brings at least this many new bytes, or the
// rest of the resource.
constexpr std::size_t kFloor = 128;

// Versions differ at every offset.
std::uint8_t byteOf(int version, std::uint64_t offset) {
  return static_cast<std::uint8_t>(offset % 251 + static_cast<std::uint64_t>(version) * 85);
}

// How the server answers one transfer.
struct Answer {
  enum class Shape {
    asAsked,          // 206 from where asked (200 to no range)
    whole,            // 200, the whole body
    pastTheEnd,       // 416 with "bytes */N"
    pastTheEndBare,   // 416 without a Content-Range
    anotherStart,     // 206 naming another start than asked
    overlongRange,    // 206 whose body runs past its range, as its Content-Length says
    unreadableRange,  // 206 from a later start, its Content-Range in another unit
    none,             // the connection fails before an answer
  } shape = Shape::asAsked;
  int version = 0;
  std::uint64_t length = kLength;
  std::optional<std::uint64_t> cap;        // a range ends after this many bytes
  std::optional<std::uint64_t> toldTotal;  // the total its Content-Range tells, if not its length
  std::optional<std::uint64_t> cutAfter;   // the body stops after this many bytes
  bool stalls = false;                     // a stopped body goes silent (else breaks)
  bool chunked = false;
  bool unknownTotal = false;  // "bytes a-b/*"
  bool tagged = true;         // carries its version's ETag
  std::chrono::milliseconds delay{0};
  std::chrono::milliseconds gap{0};  // before the second half of the body
};
using Shape = Answer::Shape;

struct Row {
  std::string name;
  std::vector<Answer> answers;  // by transfer; then as asked
  bool loops = false;           // reads from the start again after the end
  std::optional<std::string> failure;
  // Each request: its Range ("whole" without one), If-Range, a new connection.
  std::vector<std::string> requests;
  std::chrono::milliseconds stallLimit = 1s;
  // Reads (offset, size) the first pass makes before it reads on in order
  // from where the last of them ended.
  std::vector<std::pair<std::uint64_t, std::size_t>> firstReads = {};
};

// Plays the row; returns the requests made. Every byte read must be the
// first version's.
class Player {
 public:
  explicit Player(const Row& row) : row_(row), state_(kCapacity, kLimit, row.stallLimit, kFloor) {}

  std::vector<std::string> play() {
    std::uint64_t at = 0;
    for (int pass = 0; pass < (row_.loops ? 2 : 1); ++pass) {
      at = 0;
      if (pass == 0) {
        for (const auto& [offset, size] : row_.firstReads) {
          const auto outcome = read(offset, size);
          if (outcome.kind != StreamState::Step::Kind::bytes) break;
          at = offset + outcome.count;
        }
      }
      while (state_.phase() != StreamState::Phase::failed) {
        const auto outcome = read(at);
        if (outcome.kind != StreamState::Step::Kind::bytes) break;
        at += outcome.count;
      }
      if (pass == 0 && state_.phase() != StreamState::Phase::failed) {
        EXPECT_EQ(at, kLength) << "the first pass ended before the end";
      }
    }
    return requests_;
  }

  const StreamState& state() const { return state_; }

 private:
  struct Running {
    StreamState::Transfer transfer;
    std::optional<HTTPURLResponse> response;
    std::vector<std::uint8_t> body;
    std::size_t sent = 0;
    TimePoint answerAt;
    TimePoint secondHalfAt;
    bool answered = false;
    enum class End { ends, breaks, stalls } end = End::ends;
  };

  static StreamState::Step failed() {
    StreamState::Step step;
    step.kind = StreamState::Step::Kind::failed;
    return step;
  }

  StreamState::Step read(std::uint64_t offset, std::size_t size = kReadSize) {
    std::vector<std::uint8_t> into(size);
    const auto since = now_;
    for (int turn = 0; turn < 10'000; ++turn) {
      const auto step = state_.read(offset, into, since, now_);
      if (step.kind == StreamState::Step::Kind::bytes) {
        for (std::size_t i = 0; i < step.count; ++i)
          if (into[i] != byteOf(0, offset + i)) {
            ADD_FAILURE() << "a byte of another version at " << offset + i;
            break;
          }
        // The transfer goes on by itself, into the room the reader leaves.
        while (running_ && !running_->transfer.stop.stop_requested() && advance()) {
        }
      }
      if (step.kind != StreamState::Step::Kind::wait) return step;
      if (running_ && running_->transfer.stop.stop_requested()) running_.reset();
      if (!running_ && state_.wantsTransfer()) {
        start();
        continue;
      }
      if (running_ && advance()) continue;
      auto next = step.until;
      if (running_ && !running_->answered)
        next = std::min(next.value_or(running_->answerAt), running_->answerAt);
      if (running_ && running_->answered && running_->sent < running_->body.size())
        next = std::min(next.value_or(running_->secondHalfAt), running_->secondHalfAt);
      if (!next) {
        ADD_FAILURE() << "a read waits for nothing";
        return failed();
      }
      now_ = std::max(now_, *next);
    }
    ADD_FAILURE() << "a read never completed";
    return failed();
  }

  void start() {
    running_.emplace();
    Running& running = *running_;
    running.transfer = *state_.takeTransfer(now_);
    const auto& transfer = running.transfer;
    std::string request = transfer.asksRange ? std::to_string(transfer.from) + "-" : "whole";
    if (transfer.ifRange) request += " if " + *transfer.ifRange;
    if (transfer.newConnection) request += " new";
    requests_.push_back(request);
    const Answer answer = next_ < row_.answers.size() ? row_.answers[next_++] : Answer{};
    running.answerAt = now_ + answer.delay;
    running.secondHalfAt = running.answerAt + answer.gap;
    if (answer.shape == Shape::none) {
      running.end = Running::End::breaks;
      running.answered = true;
      return;
    }
    HTTPURLResponse response{*URL::fromString("http://127.0.0.1/clip.mp4"), 206, {}};
    auto& fields = response.allHeaderFields;
    if (answer.tagged) fields.emplace_back("ETag", "\"v" + std::to_string(answer.version) + "\"");
    const std::uint64_t asked = transfer.asksRange ? transfer.from : 0;
    std::uint64_t first = asked;
    std::uint64_t end = answer.length;
    const std::string total =
        answer.unknownTotal ? "*" : std::to_string(answer.toldTotal.value_or(answer.length));
    switch (answer.shape) {
      case Shape::pastTheEnd:
        response.statusCode = 416;
        fields.emplace_back("Content-Range", "bytes */" + std::to_string(answer.length));
        break;
      case Shape::pastTheEndBare:
        response.statusCode = 416;
        break;
      case Shape::whole:
        first = 0;
        response.statusCode = 200;
        break;
      case Shape::anotherStart:
      case Shape::unreadableRange:
        first = asked + 10;
        break;
      default:
        if (!transfer.asksRange) response.statusCode = 200;
        break;
    }
    if (answer.cap) end = std::min(end, first + *answer.cap);
    const std::string unit = answer.shape == Shape::unreadableRange ? "items " : "bytes ";
    if (response.statusCode == 206)
      fields.emplace_back("Content-Range", unit + std::to_string(first) + "-" +
                                               std::to_string(end - 1) + "/" + total);
    if (response.statusCode / 100 == 2) {
      const auto length = end - first + (answer.shape == Shape::overlongRange ? 64 : 0);
      if (!answer.chunked) fields.emplace_back("Content-Length", std::to_string(length));
      for (auto at = first; at < end; ++at) running.body.push_back(byteOf(answer.version, at));
      if (answer.shape == Shape::overlongRange) running.body.resize(running.body.size() + 64, 0);
    }
    if (answer.cutAfter && *answer.cutAfter < running.body.size()) {
      running.body.resize(*answer.cutAfter);
      running.end = answer.stalls ? Running::End::stalls : Running::End::breaks;
    }
    running.response = response;
  }

  // One step of the transfer; false when it waits for time to pass.
  bool advance() {
    Running& running = *running_;
    if (!running.answered) {
      if (now_ < running.answerAt) return false;
      running.answered = true;
      if (!state_.answer(answerOf(*running.response), now_)) running_.reset();
      return true;
    }
    const std::size_t due =
        now_ >= running.secondHalfAt ? running.body.size() : running.body.size() / 2;
    if (running.sent < due) {
      const auto taken = state_.append(
          std::span<const std::uint8_t>(running.body).subspan(running.sent, due - running.sent),
          now_);
      running.sent += taken.count;
      if (!taken.going) running_.reset();
      return taken.count > 0 || !taken.going;
    }
    if (running.sent < running.body.size() || running.end == Running::End::stalls) return false;
    if (running.end == Running::End::ends) {
      state_.ended();
    } else {
      state_.broken(reasons::kConnectionLost);
    }
    running_.reset();
    return true;
  }

  const Row& row_;
  StreamState state_;
  TimePoint now_{};
  std::optional<Running> running_;
  std::size_t next_ = 0;
  std::vector<std::string> requests_;
};

class ScriptedServerTest : public ::testing::TestWithParam<Row> {};

TEST_P(ScriptedServerTest, RequestsAndWhatTheApplicationIsTold) {
  const auto& row = GetParam();
  Player player(row);
  const auto requests = player.play();
  EXPECT_EQ(player.state().failure(), row.failure);
  EXPECT_EQ(requests, row.requests);
  EXPECT_LE(player.state().mappedBytes(), kCapacity);
}

Answer asAsked() {
  return {};
}
Answer shaped(Shape shape) {
  Answer answer;
  answer.shape = shape;
  return answer;
}
Answer republished(Shape shape, std::uint64_t length) {
  Answer answer = shaped(shape);
  answer.version = 1;
  answer.length = length;
  return answer;
}
Answer cut(std::uint64_t after, bool stalls = false) {
  Answer answer;
  answer.cutAfter = after;
  answer.stalls = stalls;
  return answer;
}
Answer wholeCut(std::uint64_t after) {
  Answer answer = cut(after);
  answer.shape = Shape::whole;
  return answer;
}
Answer capped(std::uint64_t bytes) {
  Answer answer;
  answer.cap = bytes;
  return answer;
}
Answer toldTotal(std::uint64_t total) {
  Answer answer;
  answer.toldTotal = total;
  return answer;
}
std::vector<Answer> every(const Answer& answer) {
  return std::vector<Answer>(64, answer);
}
// The requests of a pass in pieces of `piece` bytes, the first unasked.
std::vector<std::string> piecesOf(std::uint64_t piece, bool first = true) {
  std::vector<std::string> requests;
  for (std::uint64_t at = 0; at < kLength; at += piece)
    requests.push_back(std::to_string(at) + (first && at == 0 ? "-" : "- if \"v0\""));
  return requests;
}
std::vector<std::string> twoPassesOf(std::uint64_t piece) {
  auto requests = piecesOf(piece);
  const auto again = piecesOf(piece, false);
  requests.insert(requests.end(), again.begin(), again.end());
  return requests;
}

INSTANTIATE_TEST_SUITE_P(
    Servers, ScriptedServerTest,
    ::testing::Values(
        // The file republished under a loop: another validator, whether its
        // length stays or not, fails it; nothing of it is read.
        Row{"RepublishedAndAnsweredWholeAtTheLoop",
            {asAsked(), republished(Shape::whole, 1200)},
            true,
            reasons::kChanged,
            {"0-", "0- if \"v0\""}},
        Row{"RepublishedWithTheSameLengthAtTheLoop",
            {asAsked(), republished(Shape::asAsked, kLength)},
            true,
            reasons::kChanged,
            {"0-", "0- if \"v0\""}},
        // No validator at first: the first one given names the version.
        Row{"AValidatorGivenLaterThenAnother",
            {[] {
               Answer answer = cut(300);
               answer.tagged = false;
               return answer;
             }(),
             cut(300), republished(Shape::asAsked, kLength)},
            false,
            reasons::kChanged,
            {"0-", "300-", "600- if \"v0\""}},
        // A 416 without a length for a range below the length told.
        Row{"LoopAnsweredPastTheEndWithoutALength",
            {asAsked(), shaped(Shape::pastTheEndBare)},
            true,
            reasons::kEndContradicted,
            {"0-", "0- if \"v0\""}},
        Row{"TakeUpAnsweredPastTheEndWithoutALength",
            {cut(500), shaped(Shape::pastTheEndBare)},
            false,
            reasons::kEndContradicted,
            {"0-", "500- if \"v0\""}},
        Row{"TakeUpAnsweredWholeWithAnotherFile",
            {cut(500), republished(Shape::whole, kLength)},
            false,
            reasons::kChanged,
            {"0-", "500- if \"v0\""}},
        // A whole body without a length that runs past the one told: another
        // file, though its validator is the same.
        Row{"TakeUpAnsweredWholeRunningPastTheLength",
            {cut(500),
             [] {
               Answer answer = shaped(Shape::whole);
               answer.length = kLength + 100;
               answer.chunked = true;
               return answer;
             }()},
            false,
            reasons::kChanged,
            {"0-", "500- if \"v0\""}},
        // A body longer than its range: its range's bytes, the rest no byte
        // of the resource, at the loop or at a take-up.
        Row{"PartialLongerThanItsRange",
            {asAsked(), shaped(Shape::overlongRange)},
            true,
            std::nullopt,
            {"0-", "0- if \"v0\""}},
        // A body whose Content-Range cannot be read cannot be placed: it is
        // not the whole either.
        Row{"PartialWithAnUnreadableRange",
            {shaped(Shape::unreadableRange)},
            false,
            std::nullopt,
            {"0-", "whole"}},
        Row{"TakeUpLongerThanItsRange",
            {cut(500), shaped(Shape::overlongRange)},
            false,
            std::nullopt,
            {"0-", "500- if \"v0\""}},
        // A take-up whose total differs from the one told, below its range's
        // end or above: another file.
        Row{"TakeUpTellsAShorterTotal",
            {cut(500), toldTotal(900)},
            false,
            reasons::kChanged,
            {"0-", "500- if \"v0\""}},
        Row{"TakeUpTellsALongerTotal",
            {cut(500), toldTotal(1000)},
            false,
            reasons::kChanged,
            {"0-", "500- if \"v0\""}},
        // A capped range is more from where it stopped, to the real end.
        Row{"EveryRangeCapped",
            {capped(300), capped(300), capped(300), capped(300), capped(300), capped(300)},
            true,
            std::nullopt,
            {"0-", "300- if \"v0\"", "600- if \"v0\"", "900- if \"v0\"", "0- if \"v0\"",
             "300- if \"v0\"", "600- if \"v0\""}},
        // Refused, then a whole body asked for and a range given: unreadable.
        Row{"EveryAnswerOfAnotherStart",
            {shaped(Shape::anotherStart), shaped(Shape::anotherStart)},
            false,
            reasons::kUnreadable,
            {"0-", "whole"}},
        // The pipeline prerolls with its queues filled (the reader over a
        // quarter of the window on), then seeks back to the first samples;
        // a read just before them and the header's follow: still held, so
        // each pass, the loop's too, costs one request.
        Row{"SeekBackToTheFirstSamplesAfterThePreroll",
            {},
            true,
            std::nullopt,
            {"0-", "0- if \"v0\""},
            1s,
            {{0, 16}, {16, 40}, {56, 40}, {96, 40}, {16, 40}, {10, 6}, {0, 16}}},
        // A stray byte spoils the kept connection: one retry on a new one.
        Row{"NextRequestOnASpoiltConnection",
            {asAsked(), shaped(Shape::none)},
            true,
            std::nullopt,
            {"0-", "0- if \"v0\"", "0- if \"v0\" new"}},
        // No transfer that brings nothing goes on for ever.
        Row{"NoAnswerThreeTimes",
            {shaped(Shape::none), shaped(Shape::none), shaped(Shape::none), asAsked()},
            false,
            reasons::kConnectionLost,
            {"0-", "0- new", "0-"}},
        Row{"CutShortThreeTimes",
            {cut(10), cut(10), cut(10), asAsked()},
            false,
            reasons::kConnectionLost,
            {"0-", "10- if \"v0\"", "20- if \"v0\""}},
        // Cut or capped, one floor: a transfer that brings it is progress,
        // however short of a window, and one that brings less is not,
        // however cleanly it ends.
        Row{"EveryAnswerCutAtTheFloor", every(cut(kFloor)), true, std::nullopt,
            twoPassesOf(kFloor)},
        Row{"EveryRangeCappedAtTheFloor", every(capped(kFloor)), true, std::nullopt,
            twoPassesOf(kFloor)},
        Row{"EveryRangeCappedBelowTheFloor",
            every(capped(kFloor - 1)),
            true,
            reasons::kUnreadable,
            {"0-", "127- if \"v0\"", "254- if \"v0\""}},
        // A read a little past where a cut left the bytes (a sample after
        // another stream's) takes them up from there: the window stays
        // whole, and a loop reads its start from it.
        Row{"ReadJustPastACut",
            {cut(300)},
            false,
            std::nullopt,
            {"0-", "300- if \"v0\""},
            1s,
            {{0, 100}, {100, 100}, {200, 100}, {310, 40}}},
        // The rest of the resource, less than the floor, is progress.
        Row{"TheLastPieceBelowTheFloor",
            {cut(840), cut(10), cut(10), asAsked()},
            true,
            std::nullopt,
            {"0-", "840- if \"v0\"", "850- if \"v0\"", "860- if \"v0\"", "0- if \"v0\""}},
        // Silent before the head: taken up from the last byte, then failed.
        Row{"SilentFromTheStart",
            {cut(0, true), cut(0, true), cut(0, true), asAsked()},
            false,
            reasons::kTimedOut,
            {"0-", "0- if \"v0\" new", "0- if \"v0\""}},
        // Within the stall limit, a late take-up and bursts play.
        Row{"LateTakeUpAndBursts",
            {cut(500),
             [] {
               Answer answer;
               answer.delay = 12s;
               answer.gap = 11s;
               return answer;
             }()},
            false,
            std::nullopt,
            {"0-", "500- if \"v0\""},
            15s},
        // A range without the length ends where a 416 then says it ends.
        Row{"EndToldOnlyByA416",
            {[] {
               Answer answer;
               answer.unknownTotal = true;
               answer.chunked = true;
               return answer;
             }(),
             shaped(Shape::pastTheEndBare)},
            false,
            std::nullopt,
            {"0-", "950- if \"v0\""}},
        // Without the total, but from the start with its Content-Length:
        // the length, so no look past the end asks again.
        Row{"TotalUnknownButTheFirstRangesLengthGiven",
            {[] {
              Answer answer;
              answer.unknownTotal = true;
              return answer;
            }()},
            true,
            std::nullopt,
            {"0-", "0- if \"v0\""}},
        // A whole body sent again that breaks where the last did: once.
        Row{"WholeBodyCutAtTheSamePlaceTwice",
            {wholeCut(500), wholeCut(500)},
            false,
            reasons::kConnectionLost,
            {"0-", "whole"}},
        // Whole bodies from then on; a range start then is not the start.
        Row{"RangeGivenToAWholeRequestAfterA200",
            {wholeCut(500), shaped(Shape::anotherStart)},
            false,
            reasons::kUnreadable,
            {"0-", "whole"}}),
    kit::testing::RowName());

}  // namespace
}  // namespace platform::detail::state
