// Placeholder definitions; replaced as the registrar is built.
#include "Core/ui/remote_font_registrar.h"

#include "platform/coding/fatal_error.h"

namespace core {

RemoteFontRegistrar::RemoteFontRegistrar(std::shared_ptr<const FontDownloading> downloader,
                                         std::shared_ptr<const Logging> logger)
    : downloader_(std::move(downloader)), logger_(std::move(logger)) {}

std::vector<portica::SdkFont> RemoteFontRegistrar::downloadAndRegister(
    const std::vector<portica::SdkFont>&, std::stop_token) {
  platform::fatalError("RemoteFontRegistrar::downloadAndRegister is not built yet");
}

}  // namespace core
