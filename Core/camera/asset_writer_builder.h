#pragma once
// Makes the asset writer of each recording.

#include <filesystem>
#include <memory>

#include "Core/camera/asset_writable.h"

namespace core {

class AssetWriterBuilding {
 public:
  virtual ~AssetWriterBuilding() = default;
  // Throws the platform writer's error (an existing file is refused).
  virtual std::shared_ptr<AssetWritable> assetWriter(
      const std::filesystem::path& outputURL) const = 0;
};

// An MP4 writer of the platform for the location.
struct AssetWriterBuilder : AssetWriterBuilding {
  std::shared_ptr<AssetWritable> assetWriter(const std::filesystem::path& outputURL) const override;
};

}  // namespace core
