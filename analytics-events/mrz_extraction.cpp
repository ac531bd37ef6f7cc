/*
 * Copies four optional 64-bit numbers into a record and encodes them by key, without deriving one
 * from another.
 */
#include "analytics-events/mrz_extraction.h"

#include "analytics-events/record_coding.h"

namespace eventline {

MrzExtraction::MrzExtraction(std::optional<std::int64_t> duration,
                             std::optional<std::int64_t> frameProcessDuration,
                             std::optional<std::int64_t> emittedFrameCount,
                             std::optional<std::int64_t> processedFrameCount)
    : duration_(duration),
      frameProcessDuration_(frameProcessDuration),
      emittedFrameCount_(emittedFrameCount),
      processedFrameCount_(processedFrameCount) {}

void MrzExtraction::encode(platform::Encoder& encoder) const {
  using Self = MrzExtraction;
  // A count of 0 is a present value and differs from std::nullopt: MrzExtraction(std::nullopt,
  // std::nullopt, 0, 0) has two members with a value and two without.
  detail::encodeRecord(encoder, *this, platform::field("duration", &Self::duration_),
                       platform::field("frameProcessDuration", &Self::frameProcessDuration_),
                       platform::field("emittedFrameCount", &Self::emittedFrameCount_),
                       platform::field("processedFrameCount", &Self::processedFrameCount_));
}

}  // namespace eventline
