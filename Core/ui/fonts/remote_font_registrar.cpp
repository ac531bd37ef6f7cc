#include "Core/ui/fonts/remote_font_registrar.h"

#include <atomic>
#include <system_error>
#include <variant>

#include "Core/foundation/main_queue_hop.h"
#include "Core/ui/theme/bridge_theme.h"
#include "platform/crypto/crypto.h"
#include "platform/dispatch/async_after.h"
#include "platform/dispatch/cancellation_error.h"
#include "platform/dispatch/concurrent_queue.h"

namespace core {
namespace {

std::filesystem::path temporaryDirectory() {
  std::error_code error;
  auto directory = std::filesystem::temp_directory_path(error);
  return error ? std::filesystem::path("/tmp") : directory;
}

std::string lowerHex(const platform::Data& data) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * data.size());
  for (const auto byte : data.bytes) {
    text.push_back(digits[byte >> 4]);
    text.push_back(digits[byte & 0xF]);
  }
  return text;
}

std::string extension(portica::FontFormat format) {
  // A WOFF2 font is kept as the font it wraps, which Pango can draw; Pango
  // refuses files named ".woff2" whatever they hold.
  if (format == portica::FontFormat::woff2) return "ttf";
  const std::string_view type = mimeType(format);
  const auto slash = type.rfind('/');
  const auto last = slash == std::string_view::npos ? type : type.substr(slash + 1);
  return last.empty() ? "ttf" : std::string(last);
}

// The cache only ever holds fonts as Pango draws them, and only of the
// size a font can be.
constexpr std::size_t kMaximumCachedFontSize = platform::ui::kMaximumUnpackedFontSize;

// A font in a format its source declares: WOFF2 for "woff2", else a plain
// font. No other packing is unpacked.
bool isDeclaredFormat(portica::FontFormat format, const platform::Data& data) {
  const auto packing = platform::ui::fontPacking(data.bytes);
  return format == portica::FontFormat::woff2 ? packing == platform::ui::FontPacking::woff2
                                              : packing == platform::ui::FontPacking::plain;
}

std::string cacheFileName(const std::string& address, portica::FontFormat format) {
  // Only the digest and a closed set of extensions: the address never
  // shapes the path.
  return lowerHex(platform::crypto::sha256(platform::Data::fromString(address))) + "." +
         extension(format);
}

}  // namespace

RemoteFontRegistrar::RemoteFontRegistrar(std::shared_ptr<const FontDownloading> downloader,
                                         std::shared_ptr<const Logging> logger,
                                         std::shared_ptr<const platform::FileManager> fileManager,
                                         Timer timer, std::chrono::nanoseconds timeLimit)
    : downloader_(std::move(downloader)),
      logger_(std::move(logger)),
      fileManager_(std::move(fileManager)),
      fallbackCacheDirectory_(temporaryDirectory() / "corvane_remote_fonts"),
      timer_(std::move(timer)),
      timeLimit_(timeLimit) {}

RemoteFontRegistrar::Timer RemoteFontRegistrar::defaultTimer() {
  return [](std::chrono::nanoseconds delay, std::function<void()> work) {
    platform::asyncAfter(platform::globalQueue(), delay, std::move(work));
  };
}

std::optional<platform::PrivateDirectory> RemoteFontRegistrar::cacheDirectory(
    std::string* refusal) const {
  // Kept open: checked again at every run, not opened anew.
  if (fileManager_ && fileManager_->cachesDirectory()) {
    return platform::PrivateDirectory::openKept(
        *fileManager_->cachesDirectory() / "corvane_remote_fonts", true, refusal);
  }
  return platform::PrivateDirectory::openKept(fallbackCacheDirectory_, false, refusal);
}

std::filesystem::path RemoteFontRegistrar::cacheFile(const std::string& address,
                                                     portica::FontFormat format) const {
  const auto directory = cacheDirectory();
  const auto name = cacheFileName(address, format);
  if (directory) return directory->path() / name;
  if (fileManager_ && fileManager_->cachesDirectory()) {
    return *fileManager_->cachesDirectory() / "corvane_remote_fonts" / name;
  }
  return fallbackCacheDirectory_ / name;
}

std::vector<portica::SdkFont> RemoteFontRegistrar::downloadAndRegister(
    const std::vector<portica::SdkFont>& fonts, std::stop_token stopToken) {
  if (fonts.empty()) return {};
  const auto& font = fonts.front();
  // One time limit for all the sources together: a source that sends a byte
  // now and then holds the run no longer than that. The timer may fire after
  // the call: it then stops nothing that is still in use.
  std::stop_source ended;
  const std::stop_callback endWithCaller(stopToken, [ended]() mutable { ended.request_stop(); });
  const auto overtime = std::make_shared<std::atomic<bool>>(false);
  timer_(timeLimit_, [ended, overtime]() mutable {
    *overtime = true;
    ended.request_stop();
  });

  // One look at the cache for all the sources. A cache that cannot be used
  // is named once, so that a font fetched every run has a cause.
  std::string refusal;
  auto directory = cacheDirectory(&refusal);
  const auto notCached = [&](const std::string& why) {
    logger_->warning(
        [&] { return "Remote fonts are not cached: " + why + "; they are downloaded every time"; });
  };
  if (!refusal.empty()) notCached(refusal);
  for (const auto& source : font.source) {
    if (ended.stop_requested()) break;
    auto outcome = fontFromSource(font, source, directory, ended.get_token());
    if (outcome.cacheFailure) {
      notCached(*outcome.cacheFailure);
      directory.reset();
    }
    if (outcome.warning) logger_->warning([&] { return *outcome.warning; });
    if (outcome.font) return {std::move(*outcome.font)};
  }
  if (*overtime && !stopToken.stop_requested()) {
    logger_->warning([&] {
      return "Failed to download remote font '" + font.name + "': no font within " +
             std::to_string(std::chrono::duration_cast<std::chrono::seconds>(timeLimit_).count()) +
             " s";
    });
  }
  return {};
}

RemoteFontRegistrar::SourceOutcome RemoteFontRegistrar::fontFromSource(
    const portica::SdkFont& font, const portica::FontSource& source,
    const std::optional<platform::PrivateDirectory>& directory, std::stop_token stopToken) const {
  const auto* remote = std::get_if<portica::ResourceLocation::Remote>(&source.location.value);
  if (remote == nullptr) return {};
  const auto url = platform::URL::fromString(remote->uri);
  if (!url) return {};
  const auto file = cacheFileName(remote->uri, source.fontFormat);

  // Fonts are registered from memory, by their bytes: what becomes of the
  // cache later (a cleaner removing the folder or the file) never reaches a
  // registered font, and the same font is registered once per process.
  if (directory) {
    const auto cached = directory->contents(file, kMaximumCachedFontSize);
    if (cached && platform::ui::fontPacking(cached->bytes) == platform::ui::FontPacking::plain) {
      if (const auto face = platform::ui::readFontFace(cached->bytes)) {
        return registerFont(
            face->postScriptName,
            [&] { return platform::ui::registerApplicationFont(cached->bytes); }, font, stopToken);
      }
    }
  }

  std::optional<std::pair<platform::Data, platform::HTTPURLResponse>> received;
  try {
    received.emplace(downloader_->fetchData(*url, stopToken));
  } catch (const std::exception& error) {
    if (stopToken.stop_requested()) return {};
    return {std::nullopt, "Failed to download remote font '" + font.name + "': " + error.what()};
  }
  // Plain names: lambdas below capture them.
  const auto& data = received->first;
  const auto& response = received->second;
  if (response.statusCode < 200 || response.statusCode > 299) {
    return {std::nullopt, "Failed to download remote font '" + font.name + "': HTTP " +
                              std::to_string(response.statusCode)};
  }
  const auto face = isDeclaredFormat(source.fontFormat, data)
                        ? platform::ui::readFontFace(data.bytes)
                        : std::nullopt;
  if (!face) {
    return {std::nullopt, "Failed to create font from downloaded data for '" + font.name + "'"};
  }
  const auto& kept = face->unwrapped ? *face->unwrapped : data.bytes;
  const auto failure = directory ? directory->write(file, kept) : std::nullopt;
  auto outcome = registerFont(
      face->postScriptName, [&] { return platform::ui::registerApplicationFont(kept); }, font,
      stopToken);
  if (failure) outcome.cacheFailure = "the font cannot be written to the folder (" + *failure + ")";
  return outcome;
}

RemoteFontRegistrar::SourceOutcome RemoteFontRegistrar::registerFont(
    const std::optional<std::string>& postScriptName,
    const std::function<platform::ui::FontRegistrationResult()>& registration,
    const portica::SdkFont& font, std::stop_token stopToken) const {
  const std::string name = postScriptName.value_or(font.name);
  std::optional<std::string> failure;
  bool resolves = false;
  try {
    // Pango's font map and fontconfig's application fonts belong to the
    // main thread.
    onMainQueue(stopToken, [&] {
      const auto result = registration();
      if (const auto* error = std::get_if<platform::ui::FontRegistrationError>(&result)) {
        failure = error->reason;
      }
      resolves = platform::ui::fontNameExists(name);
    });
  } catch (const platform::CancellationError&) {
    return {};
  }
  // A font this process registered before counts: what matters is that the
  // text styles find the name.
  std::optional<std::string> warning;
  if (failure || !resolves) {
    warning = "Failed to register remote font '" + postScriptName.value_or("unknown") +
              "': " + failure.value_or("no font of the name '" + name + "' after registration");
  }
  if (!resolves) return {std::nullopt, warning};
  return {portica::SdkFont{name, font.source}, warning};
}

}  // namespace core
