#pragma once
// Fonts for tests: a system font (fonts-dejavu-core) given a name no system
// has, so that only registration can make it known, and the bytes of a font
// file as they stand.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/ui/text/font_registration.h"

namespace kit::testing {

inline const char* const kDejaVuFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The smallest of the set, for tests that send fonts around.
inline const char* const kSmallDejaVuFontFile =
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Oblique.ttf";

inline std::vector<std::uint8_t> readFontFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFontFile(const std::filesystem::path& file,
                          const std::vector<std::uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

namespace font_bytes {

inline std::uint32_t readU32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::uint32_t{bytes.at(at)} << 24 | std::uint32_t{bytes.at(at + 1)} << 16 |
         std::uint32_t{bytes.at(at + 2)} << 8 | bytes.at(at + 3);
}

inline void putU16(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
  bytes.push_back(static_cast<std::uint8_t>(value));
}

inline void setU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

}  // namespace font_bytes

// The font with a new naming table holding the family and, unless empty,
// the PostScript name. The table is appended and the font's table directory
// pointed at it (readers do not check checksums).
inline std::vector<std::uint8_t> renamedFont(std::vector<std::uint8_t> font,
                                             const std::string& family,
                                             const std::string& postScriptName = "KitTestSans") {
  using namespace font_bytes;
  std::vector<std::pair<int, std::string>> names = {{1, family}, {2, "Regular"}, {4, family}};
  if (!postScriptName.empty()) names.emplace_back(6, postScriptName);
  std::vector<std::uint8_t> table;
  putU16(table, 0);
  putU16(table, static_cast<std::uint32_t>(names.size()));
  putU16(table, static_cast<std::uint32_t>(6 + 12 * names.size()));
  std::vector<std::uint8_t> strings;
  for (const auto& [id, text] : names) {
    // Windows, Unicode BMP, US English; UTF-16BE text (ASCII here).
    putU16(table, 3);
    putU16(table, 1);
    putU16(table, 0x409);
    putU16(table, static_cast<std::uint32_t>(id));
    putU16(table, static_cast<std::uint32_t>(2 * text.size()));
    putU16(table, static_cast<std::uint32_t>(strings.size()));
    for (char c : text) putU16(strings, static_cast<std::uint8_t>(c));
  }
  table.insert(table.end(), strings.begin(), strings.end());

  while (font.size() % 4 != 0) font.push_back(0);
  const auto tableCount = (std::uint32_t{font.at(4)} << 8) | font.at(5);
  for (std::uint32_t index = 0; index < tableCount; ++index) {
    const std::size_t entry = 12 + 16 * index;
    if (readU32(font, entry) != 0x6E616D65) continue;  // "name"
    setU32(font, entry + 8, static_cast<std::uint32_t>(font.size()));
    setU32(font, entry + 12, static_cast<std::uint32_t>(table.size()));
  }
  font.insert(font.end(), table.begin(), table.end());
  return font;
}

// Registers a copy of `file` renamed to `family`, written into `folder`;
// false when the registration refuses it.
inline bool registerRenamedFont(const std::filesystem::path& file,
                                const std::filesystem::path& folder, const std::string& family,
                                const std::string& postScriptName) {
  const auto renamed = folder / (postScriptName + ".ttf");
  writeFontFile(renamed, renamedFont(readFontFile(file), family, postScriptName));
  return std::holds_alternative<platform::ui::RegisteredFont>(
      platform::ui::registerApplicationFont(renamed));
}

}  // namespace kit::testing
