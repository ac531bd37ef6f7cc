/*
 * Wraps a new platform MPEG-4 writer as an AssetWritable; a location the platform refuses throws
 * before the wrapper exists.
 */
#include "Core/camera/asset_writer_builder.h"

#include "Core/camera/platform_asset_writer.h"

namespace core {

std::shared_ptr<AssetWritable> AssetWriterBuilder::assetWriter(
    const std::filesystem::path& outputURL) const {
  return std::make_shared<PlatformAssetWriter>(
      std::make_shared<platform::AssetWriter>(outputURL, platform::AssetFileType::mpeg4));
}

}  // namespace core
