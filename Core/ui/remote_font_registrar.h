#pragma once
// Downloads the theme's remote fonts and registers them with the platform.

#include <filesystem>
#include <memory>
#include <stop_token>
#include <utility>
#include <vector>

#include "Core/analytics/logging.h"
#include "platform/http/url.h"
#include "platform/http/url_session.h"
#include "public-api/sdk_font.h"

namespace core {

// Fetches one font file; fails with the transport's error.
class FontDownloading {
 public:
  virtual ~FontDownloading() = default;
  virtual std::pair<platform::Data, platform::HTTPURLResponse> fetchData(
      const platform::URL& url, std::stop_token stopToken) const = 0;
};

class RemoteFontRegistrar {
 public:
  RemoteFontRegistrar(std::shared_ptr<const FontDownloading> downloader,
                      std::shared_ptr<const Logging> logger);
  virtual ~RemoteFontRegistrar() = default;

  // The fonts that were registered, in the given order. A font that cannot
  // be downloaded, read or registered is logged as a warning and skipped.
  virtual std::vector<portica::SdkFont> downloadAndRegister(
      const std::vector<portica::SdkFont>& fonts, std::stop_token stopToken);

  const std::filesystem::path& fallbackCacheDirectory() const { return fallbackCacheDirectory_; }

 protected:
  std::shared_ptr<const FontDownloading> downloader_;
  std::shared_ptr<const Logging> logger_;
  std::filesystem::path fallbackCacheDirectory_;
};

}  // namespace core
