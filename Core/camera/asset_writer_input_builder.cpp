/*
 * Turns fixed recording settings into writer inputs behind AssetInputWritable, and checks raw bit
 * rates against the enum. Each input is built from finished settings; its real-time flag and, for
 * video, its rotation are set afterwards, before it is wrapped.
 */
#include "Core/camera/asset_writer_input_builder.h"

#include <cmath>

#include "Core/camera/platform_asset_writer.h"

namespace core {

std::optional<AssetWriterInputBuilder::BitRate> AssetWriterInputBuilder::bitRate(
    std::int64_t rawValue) {
  // Exact values alone pass: 4000000 gives low, while 4500000 gives nullopt and is not rounded. A
  // rate added to the enum must be listed here too.
  for (BitRate rate : {BitRate::low, BitRate::high}) {
    if (static_cast<std::int64_t>(rate) == rawValue) return rate;
  }
  return std::nullopt;
}

std::shared_ptr<AssetInputWritable> AssetWriterInputBuilder::video(BitRate bitRate) {
  platform::VideoOutputSettings settings;
  settings.codec = platform::VideoCodec::h264;
  settings.width = 640;
  settings.height = 360;
  settings.compression.averageBitRate = static_cast<std::int64_t>(bitRate);
  settings.compression.expectedSourceFrameRate = 25.0;
  settings.compression.profileLevel = platform::H264ProfileLevel::baselineAutoLevel;
  auto input = std::make_shared<platform::AssetWriterInput>(settings);
  input->expectsMediaDataInRealTime = true;
  // M_PI / 2 radians is 90 degrees, so the 640 x 360 picture is shown as 360 x 640.
  input->transform = platform::AffineTransform::rotation(M_PI / 2);
  return std::make_shared<PlatformAssetWriterInput>(std::move(input));
}

std::shared_ptr<AssetInputWritable> AssetWriterInputBuilder::audio() {
  platform::AudioOutputSettings settings;
  settings.formatID = platform::AudioFormatID::mpeg4AAC;
  settings.numberOfChannels = 1;
  settings.sampleRate = 44100;
  auto input = std::make_shared<platform::AssetWriterInput>(settings);
  input->expectsMediaDataInRealTime = true;
  return std::make_shared<PlatformAssetWriterInput>(std::move(input));
}

}  // namespace core
