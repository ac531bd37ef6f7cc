#pragma once
// A WOFF2 file made from a TrueType font (link libbrotlienc): its tables untransformed (glyf and
// loca by the null transform), compressed together with Brotli, optionally with an extra table
// of zeros that unpacks to many times its packed size.

#include <brotli/encode.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/test_fonts.h"

namespace kit::testing {

inline void putWoffU32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    bytes.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

inline void putWoffBase128(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  std::vector<std::uint8_t> groups;
  do {
    groups.insert(groups.begin(), static_cast<std::uint8_t>(value & 0x7F));
    value >>= 7;
  } while (value != 0);
  for (std::size_t i = 0; i + 1 < groups.size(); ++i) groups[i] |= 0x80;
  bytes.insert(bytes.end(), groups.begin(), groups.end());
}

// Empty when the font cannot be compressed. `zeros`: bytes of an extra table of zeros (tag
// "zpad", after the font's tables).
inline std::vector<std::uint8_t> woff2Of(const std::vector<std::uint8_t>& font,
                                         std::uint32_t zeros = 0) {
  using kit::testing::font_bytes::putU16;
  using kit::testing::font_bytes::readU32;
  const std::uint32_t tableCount = (std::uint32_t{font.at(4)} << 8) | font.at(5);
  std::vector<std::uint8_t> directory, tables;
  std::uint32_t sfntSize = 12 + 16 * tableCount;
  for (std::uint32_t index = 0; index < tableCount; ++index) {
    const std::size_t entry = 12 + 16 * index;
    const std::uint32_t tag = readU32(font, entry);
    const std::uint32_t offset = readU32(font, entry + 8);
    const std::uint32_t length = readU32(font, entry + 12);
    if (tag == 0x676C7966) {  // "glyf", null transform
      directory.push_back(10 | 0xC0);
    } else if (tag == 0x6C6F6361) {  // "loca", null transform
      directory.push_back(11 | 0xC0);
    } else {
      directory.push_back(63);
      putWoffU32(directory, tag);
    }
    putWoffBase128(directory, length);
    tables.insert(tables.end(), font.begin() + offset, font.begin() + offset + length);
    sfntSize += (length + 3) & ~3u;
  }
  const std::uint32_t allTables = tableCount + (zeros != 0 ? 1 : 0);
  if (zeros != 0) {
    directory.push_back(63);
    putWoffU32(directory, 0x7A706164);  // "zpad"
    putWoffBase128(directory, zeros);
    tables.resize(tables.size() + zeros);
    sfntSize += 16 + ((zeros + 3) & ~3u);
  }
  std::vector<std::uint8_t> compressed(BrotliEncoderMaxCompressedSize(tables.size()));
  std::size_t compressedSize = compressed.size();
  if (!BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_FONT, tables.size(),
                             tables.data(), &compressedSize, compressed.data())) {
    return {};
  }
  compressed.resize(compressedSize);

  std::vector<std::uint8_t> woff;
  putWoffU32(woff, 0x774F4632);  // "wOF2"
  putWoffU32(woff, readU32(font, 0));
  const std::size_t lengthAt = woff.size();
  putWoffU32(woff, 0);
  putU16(woff, allTables);
  putU16(woff, 0);
  putWoffU32(woff, sfntSize);
  putWoffU32(woff, static_cast<std::uint32_t>(compressed.size()));
  putU16(woff, 1);
  putU16(woff, 0);
  for (int field = 0; field < 5; ++field) putWoffU32(woff, 0);  // no metadata, no private data
  woff.insert(woff.end(), directory.begin(), directory.end());
  woff.insert(woff.end(), compressed.begin(), compressed.end());
  while (woff.size() % 4 != 0) woff.push_back(0);
  kit::testing::font_bytes::setU32(woff, lengthAt, static_cast<std::uint32_t>(woff.size()));
  return woff;
}

}  // namespace kit::testing
