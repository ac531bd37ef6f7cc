/*
 * Declares a small value type with two durations and two frame counts, all optional and set
 * through the constructor.
 */
#pragma once
// Timings and frame counts of reading a machine-readable zone.

#include <cstdint>
#include <optional>

#include "platform/coding/coding_fwd.h"

namespace eventline {

class MrzExtraction {
 public:
  // The four parameters have one type, so position alone tells them apart: the emitted count goes
  // before the processed one.
  MrzExtraction(std::optional<std::int64_t> duration,
                std::optional<std::int64_t> frameProcessDuration,
                std::optional<std::int64_t> emittedFrameCount,
                std::optional<std::int64_t> processedFrameCount);

  void encode(platform::Encoder& encoder) const;

 private:
  std::optional<std::int64_t> duration_;
  std::optional<std::int64_t> frameProcessDuration_;
  std::optional<std::int64_t> emittedFrameCount_;
  std::optional<std::int64_t> processedFrameCount_;
};

}  // namespace eventline
