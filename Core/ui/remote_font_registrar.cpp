#include "Core/ui/remote_font_registrar.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <variant>

#include "Core/runtime/main_queue_hop.h"
#include "Core/web-bridge/bridge_theme.h"
#include "platform/crypto/crypto.h"
#include "platform/dispatch/cancellation_error.h"
#include "platform/ui/text/font_registration.h"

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

// Writes a temporary file beside `file` and renames it over it, so that a
// reader (or a registration) never sees part of a font. Nothing on success,
// else why it failed; no temporary file stays behind.
std::optional<std::string> writeAtomically(const std::filesystem::path& file,
                                           const std::vector<std::uint8_t>& bytes) {
  std::string temporary =
      (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
  const int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) return std::strerror(errno);
  std::optional<std::string> failure;
  std::size_t written = 0;
  while (written < bytes.size() && !failure) {
    const auto count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0)
      failure = std::strerror(errno);
    else
      written += static_cast<std::size_t>(count);
  }
  if (::close(descriptor) != 0 && !failure) failure = std::strerror(errno);
  if (!failure && std::rename(temporary.c_str(), file.c_str()) != 0) failure = std::strerror(errno);
  if (failure) ::unlink(temporary.c_str());
  return failure;
}

}  // namespace

RemoteFontRegistrar::RemoteFontRegistrar(std::shared_ptr<const FontDownloading> downloader,
                                         std::shared_ptr<const Logging> logger,
                                         std::shared_ptr<const platform::FileManager> fileManager)
    : downloader_(std::move(downloader)),
      logger_(std::move(logger)),
      fileManager_(std::move(fileManager)),
      fallbackCacheDirectory_(temporaryDirectory() / "corvane_remote_fonts") {}

std::filesystem::path RemoteFontRegistrar::cacheFile(const std::string& address,
                                                     portica::FontFormat format) const {
  std::filesystem::path directory = fallbackCacheDirectory_;
  if (fileManager_ && fileManager_->cachesDirectory()) {
    directory = *fileManager_->cachesDirectory() / "corvane_remote_fonts";
    std::error_code ignored;
    std::filesystem::create_directories(directory, ignored);
  }
  // Only the digest and a closed set of extensions: the address never
  // shapes the path.
  return directory / (lowerHex(platform::crypto::sha256(platform::Data::fromString(address))) +
                      "." + extension(format));
}

std::vector<portica::SdkFont> RemoteFontRegistrar::downloadAndRegister(
    const std::vector<portica::SdkFont>& fonts, std::stop_token stopToken) {
  if (fonts.empty()) return {};
  const auto& font = fonts.front();
  for (const auto& source : font.source) {
    if (stopToken.stop_requested()) return {};
    auto outcome = fontFromSource(font, source, stopToken);
    if (outcome.warning) logger_->warning([&] { return *outcome.warning; });
    if (outcome.font) return {std::move(*outcome.font)};
  }
  return {};
}

RemoteFontRegistrar::SourceOutcome RemoteFontRegistrar::fontFromSource(
    const portica::SdkFont& font, const portica::FontSource& source,
    std::stop_token stopToken) const {
  const auto* remote = std::get_if<portica::ResourceLocation::Remote>(&source.location.value);
  if (remote == nullptr) return {};
  const auto url = platform::URL::fromString(remote->uri);
  if (!url) return {};
  const auto file = cacheFile(remote->uri, source.fontFormat);

  if (const auto cached = platform::FileManager::contents(file); cached && !cached->empty()) {
    // The cache only ever holds fonts as Pango draws them: a wrapped one
    // was put there by someone else.
    if (const auto face = platform::ui::readFontFace(cached->bytes); face && !face->unwrapped) {
      return {registerFont(face->postScriptName, file, font, stopToken)};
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
  const auto face = platform::ui::readFontFace(data.bytes);
  if (!face) {
    return {std::nullopt, "Failed to create font from downloaded data for '" + font.name + "'"};
  }
  // Registration reads the cache file: without it there is nothing to
  // register.
  const auto& kept = face->unwrapped ? *face->unwrapped : data.bytes;
  if (const auto failure = writeAtomically(file, kept)) {
    return {std::nullopt, "Failed to register remote font '" +
                              face->postScriptName.value_or("unknown") + "': cannot write " +
                              file.string() + ": " + *failure};
  }
  return {registerFont(face->postScriptName, file, font, stopToken)};
}

std::optional<portica::SdkFont> RemoteFontRegistrar::registerFont(
    const std::optional<std::string>& postScriptName, const std::filesystem::path& cacheFile,
    const portica::SdkFont& font, std::stop_token stopToken) const {
  const std::string name = postScriptName.value_or(font.name);
  std::optional<std::string> failure;
  bool resolves = false;
  try {
    // Pango's font map and fontconfig's application fonts belong to the
    // main thread.
    onMainQueue(stopToken, [&] {
      const auto result = platform::ui::registerApplicationFont(cacheFile);
      if (const auto* error = std::get_if<platform::ui::FontRegistrationError>(&result)) {
        failure = error->reason;
      }
      resolves = platform::ui::fontNameExists(name);
    });
  } catch (const platform::CancellationError&) {
    return std::nullopt;
  }
  // A font this process registered before counts: what matters is that the
  // text styles find the name.
  if (failure || !resolves) {
    logger_->warning([&] {
      return "Failed to register remote font '" + postScriptName.value_or("unknown") +
             "': " + failure.value_or("no font of the name '" + name + "' after registration");
    });
  }
  if (!resolves) return std::nullopt;
  return portica::SdkFont{name, font.source};
}

}  // namespace core
