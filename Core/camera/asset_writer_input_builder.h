#pragma once
// The inputs of every recording: H.264 video of 640 x 360 at the chosen
// average bit rate, 25 frames a second expected, Baseline profile, shown
// turned a quarter (the camera's frames arrive on their side); AAC audio,
// one channel at 44.1 kHz. Both expect their samples in real time.

#include <cstdint>
#include <memory>

#include "Core/camera/asset_writable.h"
#include "platform/coding/raw_value.h"

namespace core {

struct AssetWriterInputBuilder {
  // Average bits per second.
  enum class BitRate : std::int64_t { low = 4000000, high = 5000000 };
  static std::optional<BitRate> bitRate(std::int64_t rawValue);

  static std::shared_ptr<AssetInputWritable> video(BitRate bitRate);
  static std::shared_ptr<AssetInputWritable> audio();
};

}  // namespace core
