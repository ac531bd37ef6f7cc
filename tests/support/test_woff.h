#pragma once
// A WOFF 1.0 file made from a TrueType font (link zlib): each table compressed
// on its own, optionally with an extra table of zeros that unpacks to many
// times its packed size, and a header that may claim another unpacked size.

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "tests/support/test_fonts.h"
#include "tests/support/test_woff2.h"

namespace kit::testing {

// Empty when a table cannot be compressed. `zeros`: bytes of an extra table of
// zeros (tag "zpad", after the font's tables); `claimedSfntSize`: the unpacked
// size the header claims, the true one when absent.
inline std::vector<std::uint8_t> woffOf(const std::vector<std::uint8_t>& font,
                                        std::uint32_t zeros = 0,
                                        std::optional<std::uint32_t> claimedSfntSize = {}) {
  using kit::testing::font_bytes::putU16;
  using kit::testing::font_bytes::readU32;
  struct Table {
    std::uint32_t tag;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Table> tables;
  const std::uint32_t tableCount = (std::uint32_t{font.at(4)} << 8) | font.at(5);
  for (std::uint32_t index = 0; index < tableCount; ++index) {
    const std::size_t entry = 12 + 16 * index;
    const std::uint32_t offset = readU32(font, entry + 8);
    const std::uint32_t length = readU32(font, entry + 12);
    tables.push_back(
        {readU32(font, entry), {font.begin() + offset, font.begin() + offset + length}});
  }
  if (zeros != 0) tables.push_back({0x7A706164, std::vector<std::uint8_t>(zeros)});

  std::vector<std::uint8_t> directory, data;
  const std::size_t dataStart = 44 + 20 * tables.size();
  std::uint32_t sfntSize = 12 + 16 * static_cast<std::uint32_t>(tables.size());
  for (const auto& table : tables) {
    uLongf packedSize = compressBound(table.bytes.size());
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, table.bytes.data(), table.bytes.size(), 6) != Z_OK) {
      return {};
    }
    packed.resize(packedSize);
    // A table that does not shrink is stored as it is.
    if (packed.size() >= table.bytes.size()) packed = table.bytes;
    putWoffU32(directory, table.tag);
    putWoffU32(directory, static_cast<std::uint32_t>(dataStart + data.size()));
    putWoffU32(directory, static_cast<std::uint32_t>(packed.size()));
    putWoffU32(directory, static_cast<std::uint32_t>(table.bytes.size()));
    putWoffU32(directory, 0);  // checksum, which readers do not check
    data.insert(data.end(), packed.begin(), packed.end());
    while (data.size() % 4 != 0) data.push_back(0);
    sfntSize += (static_cast<std::uint32_t>(table.bytes.size()) + 3) & ~3u;
  }

  std::vector<std::uint8_t> woff;
  putWoffU32(woff, 0x774F4646);  // "wOFF"
  putWoffU32(woff, readU32(font, 0));
  putWoffU32(woff, static_cast<std::uint32_t>(dataStart + data.size()));
  putU16(woff, static_cast<std::uint32_t>(tables.size()));
  putU16(woff, 0);
  putWoffU32(woff, claimedSfntSize.value_or(sfntSize));
  putU16(woff, 1);
  putU16(woff, 0);
  for (int field = 0; field < 5; ++field) putWoffU32(woff, 0);  // no metadata, no private data
  woff.insert(woff.end(), directory.begin(), directory.end());
  woff.insert(woff.end(), data.begin(), data.end());
  return woff;
}

}  // namespace kit::testing
