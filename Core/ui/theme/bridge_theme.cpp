/*
 * Prepares a theme for a hosted page by settling its mode and embedding its local font files. Both
 * steps work on copies, so the caller's theme is left as it was. Font resolution goes from the
 * theme to each font and then to each source, where a local URI is turned into a path, read, and
 * encoded as a data URL labelled with its format's MIME type.
 */
#include "Core/ui/theme/bridge_theme.h"

#include <string>

#include "design-tokens/tokens_theme.h"
#include "platform/coding/data.h"
#include "platform/files/file_manager.h"

namespace core {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The path of a "file:" URL with an empty or "localhost" host, percent
// escapes decoded; none for anything else, so a font source can never make
// the kit fetch from the network (on the main thread) or read a relative path.
std::optional<std::string> filePath(const std::string& uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.size() < kScheme.size() || uri.compare(0, kScheme.size(), kScheme) != 0) {
    return std::nullopt;
  }
  std::string_view rest = std::string_view(uri).substr(kScheme.size());
  if (rest.rfind("localhost/", 0) == 0) rest.remove_prefix(std::string_view("localhost").size());
  if (rest.empty() || rest.front() != '/') return std::nullopt;
  // Checked before decoding, so only a raw "?" or "#" is refused; a file name can still hold one
  // as %3F or %23.
  if (rest.find_first_of("?#") != std::string_view::npos) return std::nullopt;
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      path.push_back(rest[i]);
      continue;
    }
    // Both digits must lie inside the text; a trailing "%4" is refused.
    if (i + 2 >= rest.size()) return std::nullopt;
    const int high = hexDigit(rest[i + 1]);
    const int low = hexDigit(rest[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // For "%20" this is 2 * 16 + 0 = 32, a space.
    const char decoded = static_cast<char>(high * 16 + low);
    // A zero byte would end the path early wherever it is read as a C string.
    if (decoded == '\0') return std::nullopt;
    path.push_back(decoded);
    // Skips the two digits; the loop's own step passes the "%".
    i += 2;
  }
  return path;
}

}  // namespace

platform::UserInterfaceStyle userInterfaceStyle(std::optional<portica::ThemeMode> mode) {
  if (!mode) return platform::UserInterfaceStyle::unspecified;
  switch (*mode) {
    case portica::ThemeMode::light:
      return platform::UserInterfaceStyle::light;
    case portica::ThemeMode::dark:
      return platform::UserInterfaceStyle::dark;
  }
  // Reached only by a value outside the enumeration.
  return platform::UserInterfaceStyle::unspecified;
}

portica::Theme withDeviceThemeApplied(const std::optional<portica::Theme>& theme) {
  portica::Theme settled = theme.value_or(portica::Theme{});
  settled.mode = tokenry::TokensTheme(theme).mode();
  return settled;
}

portica::Theme applyingFontSourcesResolvedForWebBridge(const portica::Theme& theme,
                                                       const Logging& logger) {
  portica::Theme resolved = theme;
  if (resolved.resources) {
    for (auto& font : resolved.resources->fonts) {
      font = withFontSourcesResolvedForWebBridge(font, logger);
    }
  }
  return resolved;
}

portica::SdkFont withFontSourcesResolvedForWebBridge(const portica::SdkFont& font,
                                                     const Logging& logger) {
  // Starts with no sources and appends in order, so the survivors keep their order; if all fail,
  // the font remains with an empty list.
  portica::SdkFont resolved{font.name, {}};
  for (const auto& source : font.source) {
    const auto* local = std::get_if<portica::ResourceLocation::Local>(&source.location.value);
    if (!local) {
      resolved.source.push_back(source);
      continue;
    }
    const auto path = filePath(local->uri);
    const auto bytes = path ? platform::FileManager::contents(*path) : std::nullopt;
    if (!bytes) {
      logger.warning(
          [&] { return "⚠️ Failed to resolve local font source at path: " + local->uri; });
      continue;
    }
    resolved.source.push_back(
        {portica::ResourceLocation::remote("data:" + std::string(mimeType(source.fontFormat)) +
                                           ";base64," + bytes->base64EncodedString()),
         source.fontFormat});
  }
  return resolved;
}

std::string_view mimeType(portica::FontFormat format) {
  switch (format) {
    case portica::FontFormat::ttf:
      return "font/ttf";
    case portica::FontFormat::otf:
      return "font/otf";
    case portica::FontFormat::woff2:
      return "font/woff2";
  }
  return "font/ttf";
}

}  // namespace core
