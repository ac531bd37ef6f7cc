#pragma once
// Makes the theme's first font usable by the text styles: fetches its file
// from a remote source (or takes it from the cache of earlier runs), registers
// it with the process's fonts and reports it under its PostScript name.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "Core/analytics/logging.h"
#include "platform/files/file_manager.h"
#include "platform/files/private_directory.h"
#include "platform/http/url.h"
#include "platform/http/url_session.h"
#include "platform/ui/text/font_registration.h"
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
  // Runs the work once the delay has passed, on any thread; tests pass a
  // virtual clock's scheduling.
  using Timer = std::function<void(std::chrono::nanoseconds, std::function<void()>)>;

  // How long one call may take in all, whatever its sources do: the run
  // waits on it.
  static constexpr std::chrono::seconds kTimeLimit{10};

  // The cache lives in the file manager's caches directory.
  RemoteFontRegistrar(std::shared_ptr<const FontDownloading> downloader,
                      std::shared_ptr<const Logging> logger,
                      std::shared_ptr<const platform::FileManager> fileManager =
                          platform::FileManager::defaultManager(),
                      Timer timer = defaultTimer(),
                      std::chrono::nanoseconds timeLimit = kTimeLimit);
  virtual ~RemoteFontRegistrar() = default;

  // The process's timer thread.
  static Timer defaultTimer();

  // At most one font: the first of `fonts`, from the first of its sources
  // that gives a font of the source's declared format which resolves by its
  // name once registered; named by its PostScript name (the declared name
  // when it has none), with the declared sources. Failures of a source are
  // logged as warnings and move on to the next; the time limit ends the call
  // with what it has (a warning when nothing), a stop request with nothing.
  // A cache that cannot be used (a folder that is not ours to use, a link,
  // one that cannot be made or written to) gets one warning per call.
  // Never throws. Registration and the name check run on the main queue:
  // call it off the main thread while the main loop runs, or on the main
  // thread.
  virtual std::vector<portica::SdkFont> downloadAndRegister(
      const std::vector<portica::SdkFont>& fonts, std::stop_token stopToken);

  // The temporary folder + "corvane_remote_fonts": the cache when the file
  // manager has no caches directory.
  const std::filesystem::path& fallbackCacheDirectory() const { return fallbackCacheDirectory_; }

  // Where a source's file is kept: the cache directory (created when it is
  // the caches one) + the SHA-256 hex of the address + the format's
  // extension ("ttf" for WOFF2, which is kept unwrapped). The cache is used
  // only while the directory is private to this user, and a file in it only
  // while it is this user's and no one else may write to it (see
  // platform::PrivateDirectory); without it fonts are downloaded every time.
  // Fonts are registered from memory, so whatever becomes of the cache later
  // leaves one registration per font.
  std::filesystem::path cacheFile(const std::string& address, portica::FontFormat format) const;

 protected:
  std::shared_ptr<const FontDownloading> downloader_;
  std::shared_ptr<const Logging> logger_;
  std::shared_ptr<const platform::FileManager> fileManager_;
  std::filesystem::path fallbackCacheDirectory_;
  Timer timer_;
  std::chrono::nanoseconds timeLimit_;

 private:
  // What one remote source gave: its font, or the warning due for it (none
  // when the source was passed over). downloadAndRegister logs the warning,
  // so that its records name the operation a host called.
  struct SourceOutcome {
    std::optional<portica::SdkFont> font;
    std::optional<std::string> warning = {};
    // Why the font could not be cached.
    std::optional<std::string> cacheFailure = {};
  };
  // `refusal`, when given, is set to why a folder at the cache's place is
  // not used.
  std::optional<platform::PrivateDirectory> cacheDirectory(std::string* refusal = nullptr) const;
  SourceOutcome fontFromSource(const portica::SdkFont& font, const portica::FontSource& source,
                               const std::optional<platform::PrivateDirectory>& directory,
                               std::stop_token stopToken) const;
  // Runs the registration on the main queue; the font when its name
  // resolves afterwards.
  SourceOutcome registerFont(
      const std::optional<std::string>& postScriptName,
      const std::function<platform::ui::FontRegistrationResult()>& registration,
      const portica::SdkFont& font, std::stop_token stopToken) const;
};

}  // namespace core
