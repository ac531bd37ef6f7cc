/*
 * Builds a finding from three optional enums, encodes it as a keyed record and hashes it for use
 * in unordered containers.
 */
#include "analytics-events/capture_feedback.h"

#include "analytics-events/record_coding.h"

namespace eventline {

CaptureFeedback::CaptureFeedback(std::optional<Source> source, std::optional<Level> level,
                                 std::optional<ModelType> type)
    : source_(source), level_(level), type_(type) {}

void CaptureFeedback::encode(platform::Encoder& encoder) const {
  detail::encodeRecord(encoder, *this, platform::field("source", &CaptureFeedback::source_),
                       platform::field("level", &CaptureFeedback::level_),
                       platform::field("type", &CaptureFeedback::type_));
}

}  // namespace eventline

namespace {

// Absent hashes apart from every case, so presence counts.
template <class E>
std::size_t hashOf(const std::optional<E>& value) {
  // A case numbered 0 gives 1, which leaves 0 free for the absent value.
  return value ? static_cast<std::size_t>(*value) + 1 : 0;
}

}  // namespace

std::size_t std::hash<eventline::CaptureFeedback>::operator()(
    const eventline::CaptureFeedback& feedback) const noexcept {
  std::size_t seed = hashOf(feedback.source_);
  for (const std::size_t part : {hashOf(feedback.level_), hashOf(feedback.type_)}) {
    // The shifts feed the earlier seed back in, so the order of the parts counts: swapping the
    // numbers of level and type normally changes the result. The constant moves the seed off 0
    // even when all three fields are absent.
    seed ^= part + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
  }
  return seed;
}
