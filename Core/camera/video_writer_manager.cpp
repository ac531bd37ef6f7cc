/*
 * Unwraps inputs to the platform's own type and passes them to the held writer, silently skipping
 * those that canAdd() refuses.
 */
#include "Core/camera/video_writer_manager.h"

#include "Core/camera/platform_asset_writer.h"

namespace core {
namespace {

// Null for a null input or another implementation of the interface, which canAdd() turns into a
// refusal.
std::shared_ptr<platform::AssetWriterInput> platformInput(
    const std::shared_ptr<AssetInputWritable>& input) {
  const auto* wrapped = dynamic_cast<const PlatformAssetWriterInput*>(input.get());
  return wrapped ? wrapped->input() : nullptr;
}

}  // namespace

void VideoWriterManager::add(const std::shared_ptr<AssetInputWritable>& input) {
  if (canAdd(input)) writer->add(platformInput(input));
}

bool VideoWriterManager::canAdd(const std::shared_ptr<AssetInputWritable>& input) const {
  const auto platform = platformInput(input);
  return writer && platform && writer->canAdd(platform);
}

}  // namespace core
