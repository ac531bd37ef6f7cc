// Fonts cannot be registered yet: every font is reported and skipped, so a
// run goes on with the system font.
#include "Core/ui/remote_font_registrar.h"

#include <system_error>

namespace core {

namespace {

std::filesystem::path temporaryDirectory() {
  std::error_code error;
  auto directory = std::filesystem::temp_directory_path(error);
  return error ? std::filesystem::path("/tmp") : directory;
}

}  // namespace

RemoteFontRegistrar::RemoteFontRegistrar(std::shared_ptr<const FontDownloading> downloader,
                                         std::shared_ptr<const Logging> logger)
    : downloader_(std::move(downloader)),
      logger_(std::move(logger)),
      fallbackCacheDirectory_(temporaryDirectory() / "corvane_remote_fonts") {}

std::vector<portica::SdkFont> RemoteFontRegistrar::downloadAndRegister(
    const std::vector<portica::SdkFont>& fonts, std::stop_token /*stopToken*/) {
  for (const auto& font : fonts) {
    logger_->warning([&] { return "Font " + font.name + " cannot be registered yet; skipped"; });
  }
  return {};
}

}  // namespace core
