#include "platform/media/internal/stream_state.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/media/internal/stream_reasons.h"

namespace platform::detail {

StreamState::StreamState(std::size_t capacity, std::uint64_t limit,
                         std::chrono::milliseconds stallLimit, std::size_t progressFloor)
    : capacity_(capacity),
      limit_(limit),
      stallLimit_(stallLimit),
      progressFloor_(progressFloor),
      lastReason_(reasons::kUnreadable) {}

StreamState::~StreamState() {
  if (ring_) ::munmap(ring_, capacity_);
}

std::optional<StreamState::Transfer> StreamState::takeTransfer(TimePoint now) {
  if (!wantsTransfer()) return std::nullopt;
  onItsWay_ = true;
  stop_ = std::stop_source();
  bodyAt_ = 0;
  answerEnd_.reset();
  partial_ = false;
  brought_ = 0;
  newBytes_ = 0;
  newConnection_ = std::exchange(nextOnNewConnection_, false);
  lastMove_ = now;
  Transfer transfer;
  transfer.asksRange = rangesServed_;
  transfer.from = rangesServed_ ? from_ : 0;
  if (rangesServed_) transfer.ifRange = ifRange_;
  transfer.newConnection = newConnection_;
  transfer.stop = stop_.get_token();
  return transfer;
}

bool StreamState::answer(const StreamAnswer& answer, TimePoint now) {
  if (phase_ != Phase::asking || !onItsWay_) return false;
  lastMove_ = now;
  const bool asksRange = rangesServed_;
  const std::uint64_t asked = asksRange ? from_ : 0;
  if (answer.status == 416 && asksRange) {
    // Asked from past the end: the resource ends at or before there.
    if (const auto total = answer.unsatisfiedTotal) {
      if (*total > asked) {
        fail(reasons::status(answer.status));
      } else if (*total > limit_) {
        fail(reasons::tooLarge(limit_));
      } else if (sameLength(total)) {
        total_ = total;
        close(Close::clean, reasons::kUnreadable);
        phase_ = Phase::ended;
      }
      return false;
    }
    // Without the length, an end before a length told or bytes held
    // contradicts what the server said before.
    if ((total_ && asked < *total_) || asked < reached_) {
      fail(reasons::kEndContradicted);
      return false;
    }
    pastEnd_ = std::min(pastEnd_.value_or(asked), asked);
    close(Close::clean, reasons::kUnreadable);
    phase_ = Phase::ended;
    return false;
  }
  if (answer.status < 200 || answer.status > 299) {
    fail(reasons::status(answer.status));
    return false;
  }
  if (!sameVersion(answer)) return false;
  std::uint64_t start = 0;
  std::optional<std::uint64_t> total = answer.bodyLength;
  std::optional<std::uint64_t> answerEnd = answer.bodyLength;
  if (answer.status == 206) {
    bool placed = true;
    if (answer.first) {
      // A total at or below its last byte is a length that differs, as one
      // above a length told is: checked below, alike. A body longer than
      // its range holds no byte of the resource past it (cut off where it
      // ends), one shorter is taken up where it stops.
      placed = *answer.first <= *answer.last;
      start = *answer.first;
      total = answer.rangeTotal;
      answerEnd = *answer.last + 1;
      // "bytes 0-N/*" to a range from the start, its Content-Length the
      // range's: the whole resource, as players take it. Without a length
      // the source reads in order, and a demuxer waits for an index at
      // the end that it could have jumped to.
      if (!total && asked == 0 && start == 0 && answer.bodyLength == answerEnd) total = answerEnd;
    } else {
      // Without a Content-Range, a partial answer from the start is the
      // whole; with one that cannot be read, its place is unknown.
      placed = asked == 0 && !answer.rangeSent;
    }
    if (!asksRange && (!placed || start != 0)) {
      // Asked for the whole, and given some other part.
      fail(reasons::kUnreadable);
      return false;
    }
    if (!placed || start != asked) {
      // Its bytes cannot be placed: the whole body, from then on.
      rangesServed_ = false;
      close(Close::clean, reasons::kUnreadable);
      ask(from_);
      return false;
    }
  } else if (asksRange) {
    // A range ignored: no range is asked again.
    rangesServed_ = false;
  }
  if (total && *total > limit_) {
    fail(reasons::tooLarge(limit_));
    return false;
  }
  const auto length = total ? total : total_;
  if (!sameLength(total)) return false;
  if (length && answerEnd && *answerEnd > *length) {
    fail(reasons::kChanged);
    return false;
  }
  if (total) total_ = total;
  // A range's body; without a Content-Range, the whole one.
  partial_ = answer.status == 206 && answer.first;
  answerEnd_ = answerEnd;
  // Bytes the window holds that the reader may still want are kept, and
  // passed over when the body repeats them.
  if (start > end_ || from_ < start_) start_ = end_ = start;
  bodyAt_ = start;
  phase_ = Phase::receiving;
  return true;
}

StreamState::Taken StreamState::append(std::span<const std::uint8_t> bytes, TimePoint now) {
  if (phase_ != Phase::receiving) return {0, false};
  if (bytes.size() > limit_ - std::min(bodyAt_, limit_)) {
    fail(reasons::tooLarge(limit_));
    return {0, false};
  }
  // Past where its answer said it ends, a body holds no byte of the
  // resource; past the resource's length, it is another file.
  std::size_t count = bytes.size();
  const bool overlong = answerEnd_ && count > *answerEnd_ - bodyAt_;
  if (overlong) {
    count = static_cast<std::size_t>(*answerEnd_ - bodyAt_);
  } else if (total_ && count > *total_ - bodyAt_) {
    fail(reasons::kChanged);
    return {0, false};
  }
  if (!ring_ && count > 0) {
    void* mapped =
        ::mmap(nullptr, capacity_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
      fail(reasons::kOutOfMemory);
      return {0, false};
    }
    ring_ = static_cast<std::uint8_t*>(mapped);
  }
  lastMove_ = now;
  std::size_t taken = 0;
  while (taken < count) {
    const auto rest = bytes.subspan(taken, count - taken);
    if (bodyAt_ < end_) {
      const std::size_t held = std::min<std::uint64_t>(rest.size(), end_ - bodyAt_);
      bodyAt_ += held;
      taken += held;
      continue;
    }
    const std::uint64_t held = end_ - start_;
    if (held == capacity_) {
      // Half the window stays behind the reader, unless its waiting read
      // needs it: the segment seek after the first preroll reads again,
      // from the first samples, all that the pipeline's queues took in (up
      // to 2 MB a stream, over a quarter of an 8 MB window), and the demuxer
      // reads its streams at nearby offsets.
      std::uint64_t keep = readAt_ > capacity_ / 2 ? readAt_ - capacity_ / 2 : 0;
      if (readEnd_ > keep + capacity_) keep = readAt_;
      keep = std::min(keep, end_);
      if (keep <= start_) break;  // full: the writer waits for room
      start_ = keep;
      continue;
    }
    const std::size_t piece = std::min<std::uint64_t>(rest.size(), capacity_ - held);
    copyIn(rest.first(piece));
    end_ += piece;
    bodyAt_ += piece;
    taken += piece;
    newBytes_ += piece;
    reached_ = std::max(reached_, end_);
  }
  brought_ += taken;
  if (taken < count) return {taken, true};
  if (overlong) {
    endedHere();
    return {bytes.size(), false};
  }
  return {taken, true};
}

void StreamState::ended() {
  if (phase_ == Phase::receiving) endedHere();
}

void StreamState::endedHere() {
  // Shorter than its answer said: cut.
  if (answerEnd_ && bodyAt_ < *answerEnd_) {
    broken(reasons::kConnectionLost);
    return;
  }
  if (partial_ && (!total_ || bodyAt_ < *total_)) {
    // A range served in part (a server that caps its answers): more from
    // there. Only the resource's end ends it.
    close(Close::clean, reasons::kUnreadable);
    ask(bodyAt_);
    return;
  }
  // A whole body that ends short of a length told or of bytes held, or past
  // where a 416 put the end, is another file.
  if ((total_ && bodyAt_ < *total_) || bodyAt_ < reached_ || (pastEnd_ && bodyAt_ > *pastEnd_)) {
    fail(reasons::kChanged);
    return;
  }
  total_ = bodyAt_;
  close(Close::clean, reasons::kUnreadable);
  phase_ = Phase::ended;
}

void StreamState::broken(const std::string& reason) {
  if (!isCurrent()) return;
  nextOnNewConnection_ = brought_ == 0 && !newConnection_;
  close(Close::broken, reason);
  phase_ = Phase::broken;
}

void StreamState::fail(const std::string& reason) {
  if (!failure_) failure_ = reason;
  phase_ = Phase::failed;
  onItsWay_ = false;
  stop_.request_stop();
}

void StreamState::stopTransfer() {
  stop_.request_stop();
}

StreamState::Step StreamState::read(std::uint64_t offset, std::span<std::uint8_t> into,
                                    TimePoint waitingSince, TimePoint now) {
  using Kind = Step::Kind;
  Step step;
  if (into.size() > capacity_) fail(reasons::kReadTooLarge);
  // Before the reader's place moves: a look past the end is no place to
  // keep the window near.
  if (isPastEnd(offset)) {
    step.kind = Kind::end;
    return step;
  }
  std::uint64_t wanted = into.size();
  if (total_) wanted = std::min(wanted, *total_ - offset);
  // A read that spans where a 416 put the end completes there.
  if (pastEnd_) wanted = std::min(wanted, *pastEnd_ - offset);
  if (readAt_ != offset || readEnd_ != offset + wanted) {
    readAt_ = offset;
    readEnd_ = offset + wanted;
    step.changed = true;
  }
  if (wanted == 0 || holds(offset, offset + wanted)) {
    copyOut(offset, into.first(static_cast<std::size_t>(wanted)));
    step.kind = Kind::bytes;
    step.count = static_cast<std::size_t>(wanted);
    return step;
  }
  if (phase_ == Phase::failed) {
    step.kind = Kind::failed;
    return step;
  }
  // A transfer that brings nothing for this long, counted from its last
  // byte or from when the read began waiting, is taken for broken.
  const auto stalledAt = std::max(waitingSince, lastMove_) + stallLimit_;
  if (isCurrent() && now >= stalledAt) {
    broken(reasons::kTimedOut);
    step.changed = true;
  }
  // Not while the transfer last asked for is on its way: it would be
  // stopped before its answer came.
  if (phase_ != Phase::asking && phase_ != Phase::failed) {
    // Beyond an eighth of the window past what has come is no next sample
    // (a demuxer reads its streams' samples close together) but a jump, to
    // an index at the end say: quicker asked for than waited.
    if (offset < start_ || (rangesServed_ && offset > end_ + capacity_ / 8)) {
      if (phase_ == Phase::receiving) close(Close::movedAway, reasons::kUnreadable);
      // A jump back (a loop's seek to the first samples) is followed by the
      // other streams' reads a little before it: asked from a sixteenth of
      // the window earlier, they need no transfer of their own.
      const std::uint64_t margin = offset < start_ ? capacity_ / 16 : 0;
      ask(offset > margin ? offset - margin : 0);
      step.changed = true;
    } else if (phase_ != Phase::receiving) {
      // The transfer ended or broke before these bytes: the rest, anew, from
      // where its bytes stopped. From a read a little past there (a sample
      // after another stream's), the answer would leave a gap, and the
      // window would drop all it holds to start again there.
      ask(end_);
      step.changed = true;
    }
  }
  if (phase_ == Phase::failed) {
    step.kind = Kind::failed;
    return step;
  }
  step.kind = Kind::wait;
  if (isCurrent()) step.until = std::max(waitingSince, lastMove_) + stallLimit_;
  return step;
}

bool StreamState::isCurrent() const {
  return (phase_ == Phase::asking && onItsWay_) || phase_ == Phase::receiving;
}

void StreamState::ask(std::uint64_t from) {
  // The one place a transfer starts.
  if (fruitless_ >= kMaximumFruitless) {
    fail(lastReason_);
    return;
  }
  phase_ = Phase::asking;
  onItsWay_ = false;
  from_ = from;
}

void StreamState::close(Close how, const std::string& reason) {
  // Its new bytes run on to where it stopped: it brought the rest when it
  // stopped at the end. What one stopped for a read elsewhere brought says
  // nothing of its server.
  const auto end = total_ ? total_ : pastEnd_;
  const bool broughtTheRest = end && bodyAt_ >= *end;
  const bool fruitful =
      newBytes_ > 0 && (how == Close::movedAway || newBytes_ >= progressFloor_ || broughtTheRest);
  fruitless_ = fruitful ? 0 : fruitless_ + 1;
  // One that sent again only bytes held and broke would cost as much at
  // every turn: it ends the count at once.
  if (how == Close::broken && brought_ > 0 && newBytes_ == 0) fruitless_ = kMaximumFruitless;
  lastReason_ = reason;
  onItsWay_ = false;
  stop_.request_stop();
}

bool StreamState::sameVersion(const StreamAnswer& answer) {
  if (!entityTag_ && !lastModified_) {
    // The first validator any answer gives names the version from then on:
    // a file changed between two later answers is not joined.
    entityTag_ = answer.entityTag;
    lastModified_ = answer.lastModified;
    // If-Range takes a strong validator only: a weak ETag matches nothing,
    // and every range would be answered with the whole body.
    ifRange_ = entityTag_ && !entityTag_->starts_with("W/") ? entityTag_ : lastModified_;
    return true;
  }
  const bool differs =
      entityTag_ ? answer.entityTag && *answer.entityTag != *entityTag_
                 : lastModified_ && answer.lastModified && *answer.lastModified != *lastModified_;
  if (differs) fail(reasons::kChanged);
  return !differs;
}

bool StreamState::sameLength(std::optional<std::uint64_t> total) {
  const bool differs = total && ((total_ && *total != *total_) || *total < reached_ ||
                                 (pastEnd_ && *total > *pastEnd_));
  if (differs) fail(reasons::kChanged);
  return !differs;
}

bool StreamState::holds(std::uint64_t first, std::uint64_t last) const {
  return ring_ && first >= start_ && last <= end_;
}

bool StreamState::isPastEnd(std::uint64_t offset) const {
  return (total_ && offset >= *total_) || (pastEnd_ && offset >= *pastEnd_);
}

void StreamState::copyOut(std::uint64_t offset, std::span<std::uint8_t> into) const {
  if (into.empty()) return;
  const std::size_t at = offset % capacity_;
  const std::size_t first = std::min(into.size(), capacity_ - at);
  std::memcpy(into.data(), ring_ + at, first);
  std::memcpy(into.data() + first, ring_, into.size() - first);
}

void StreamState::copyIn(std::span<const std::uint8_t> bytes) {
  const std::size_t at = end_ % capacity_;
  const std::size_t first = std::min(bytes.size(), capacity_ - at);
  std::memcpy(ring_ + at, bytes.data(), first);
  std::memcpy(ring_, bytes.data() + first, bytes.size() - first);
}

}  // namespace platform::detail
