#pragma once
// Custom fonts declared by the theme, each with its list of sources.

#include <cstddef>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/coding/coding_fields.h"
#include "platform/coding/raw_value.h"
#include "public-api/resource.h"
#include "public-api/resource_location.h"

namespace portica {

#define PORTICA_FONT_FORMAT_CASES(X) X(ttf) X(otf) X(woff2)
enum class FontFormat { PORTICA_FONT_FORMAT_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(FontFormat, PORTICA_FONT_FORMAT_CASES)

struct FontSource {
  ResourceLocation location;
  FontFormat fontFormat;

  bool operator==(const FontSource&) const = default;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("location", &FontSource::location),
                      platform::field("fontFormat", &FontSource::fontFormat)};
  }
};

struct SdkFont {
  // The family name the UI asks for.
  std::string name;
  std::vector<FontSource> source;

  bool operator==(const SdkFont&) const = default;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("name", &SdkFont::name),
                      platform::field("source", &SdkFont::source)};
  }
};

template <>
inline constexpr bool isResource<SdkFont> = true;

// The same shape as SdkFont, without equality; a public type of its own.
struct SDKFont {
  std::string name;
  std::vector<FontSource> source;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("name", &SDKFont::name),
                      platform::field("source", &SDKFont::source)};
  }
};

}  // namespace portica

template <>
struct std::hash<portica::FontSource> {
  std::size_t operator()(const portica::FontSource& source) const noexcept;
};

template <>
struct std::hash<portica::SdkFont> {
  std::size_t operator()(const portica::SdkFont& font) const noexcept;
};
