/*
 * Turns EXIF data into image metadata and back, with libexif parsing and laying out the block.
 * Reading walks three directories and hands each named entry to entryText, which makes one string
 * of it by tag and format; the directory supplies the "tiff:" or "exif:" prefix of the key.
 * Writing goes the other way: the prefix picks the directory, and addEntry has valueBytes turn the
 * string into the format libexif gives the tag. Both directions pass the block's byte order down,
 * since multi-byte numbers and UTF-16 comments depend on it. A value that does not convert is
 * skipped without stopping the rest.
 */
#include "platform/media/internal/exif_block.h"

#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "platform/text/unicode.h"

namespace platform::internal {
namespace {

// A JPEG segment holds 65535 bytes, its length field included.
constexpr std::size_t kMaximumBlockSize = 65533;

// The user comment's first eight bytes name its character code.
constexpr std::string_view kAsciiCode("ASCII\0\0\0", 8);
// The explicit length keeps the trailing zero, which belongs to the eight bytes compared and
// written.
constexpr std::string_view kUnicodeCode("UNICODE\0", 8);

struct ExifDataUnref {
  void operator()(ExifData* data) const { exif_data_unref(data); }
};
using ExifDataPointer = std::unique_ptr<ExifData, ExifDataUnref>;

struct ExifEntryUnref {
  void operator()(ExifEntry* entry) const { exif_entry_unref(entry); }
};

// The GPS directory shares "exif:" with the EXIF one, so writeExif has to tell them apart again by
// the "GPS" that starts the name.
std::string_view prefixFor(ExifIfd ifd) {
  switch (ifd) {
    case EXIF_IFD_0:
      return "tiff:";
    case EXIF_IFD_EXIF:
    case EXIF_IFD_GPS:
      return "exif:";
    default:
      return {};
  }
}

std::string bytesText(const ExifEntry& entry) {
  return std::string(reinterpret_cast<const char*>(entry.data), entry.size);
}

// Takes the first eight bytes as the character code and the rest as text. Only the Unicode code
// changes the reading; after any other code the bytes are returned as they stand. Fewer than eight
// bytes give nothing, and zeros at the end are dropped as padding in both cases.
std::optional<std::string> userComment(const ExifEntry& entry, ExifByteOrder order) {
  const std::string bytes = bytesText(entry);
  if (bytes.size() < 8) return std::nullopt;
  const std::string_view code(bytes.data(), 8);
  std::string_view text(bytes.data() + 8, bytes.size() - 8);
  if (code == kUnicodeCode) {
    std::u16string units;
    // Steps by whole units, so an odd byte at the end is left out: five bytes of text give two
    // units.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
      units.push_back(static_cast<char16_t>(
          exif_get_short(reinterpret_cast<const unsigned char*>(text.data() + i), order)));
    }
    while (!units.empty() && units.back() == u'\0') units.pop_back();
    return utf8(units);
  }
  while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
  return std::string(text);
}

// Without a precision, to_chars writes the shortest text that reads back as the same double, at
// most 24 characters, so the buffer suffices. A rational of 1/4 becomes "0.25" and 72/1 becomes
// "72".
std::string numberText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The value of one component as text; nothing for kinds not read.
std::optional<std::string> componentText(const unsigned char* data, ExifFormat format,
                                         ExifByteOrder order) {
  switch (format) {
    case EXIF_FORMAT_BYTE:
      return std::to_string(*data);
    case EXIF_FORMAT_SBYTE:
      return std::to_string(static_cast<signed char>(*data));
    case EXIF_FORMAT_SHORT:
      return std::to_string(exif_get_short(data, order));
    case EXIF_FORMAT_SSHORT:
      return std::to_string(exif_get_sshort(data, order));
    case EXIF_FORMAT_LONG:
      return std::to_string(exif_get_long(data, order));
    case EXIF_FORMAT_SLONG:
      return std::to_string(exif_get_slong(data, order));
    case EXIF_FORMAT_RATIONAL: {
      const ExifRational value = exif_get_rational(data, order);
      // A zero denominator has no value to show; returning nothing here makes entryText drop the
      // whole entry, its other components too.
      if (value.denominator == 0) return std::nullopt;
      return numberText(static_cast<double>(value.numerator) / value.denominator);
    }
    case EXIF_FORMAT_SRATIONAL: {
      const ExifSRational value = exif_get_srational(data, order);
      if (value.denominator == 0) return std::nullopt;
      return numberText(static_cast<double>(value.numerator) / value.denominator);
    }
    default:
      return std::nullopt;
  }
}

// Chooses the reading by tag first, then by format; numbers of several components are joined by
// spaces, so three shorts 8, 8, 8 become "8 8 8".
std::optional<std::string> entryText(const ExifEntry& entry, ExifByteOrder order) {
  if (entry.data == nullptr) return std::nullopt;
  // Comes before the format tests because a user comment is of the undefined format, and the zeros
  // in its character code would fail the printable test below.
  if (entry.tag == EXIF_TAG_USER_COMMENT) return userComment(entry, order);
  if (entry.format == EXIF_FORMAT_ASCII) {
    std::string text = bytesText(entry);
    // When there is no zero, find gives npos, the largest value, and min keeps the full length.
    text.resize(std::min(text.size(), text.find('\0')));
    return text;
  }
  if (entry.format == EXIF_FORMAT_UNDEFINED) {
    // Versions and the like: kept when they read as text.
    const std::string text = bytesText(entry);
    const bool printable = std::all_of(text.begin(), text.end(), [](char c) {
      return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
    });
    return printable ? std::optional(text) : std::nullopt;
  }
  const unsigned size = exif_format_get_size(entry.format);
  // Makes sure the data really holds the claimed components before the loop reads them. Dividing
  // the size instead of multiplying the count avoids an overflow: 6 bytes of shorts allow 3
  // components, and a claim of 4 is refused.
  if (size == 0 || entry.components == 0 || entry.size / size < entry.components) {
    return std::nullopt;
  }
  std::string text;
  for (unsigned long i = 0; i < entry.components; ++i) {
    auto component = componentText(entry.data + i * size, entry.format, order);
    if (!component) return std::nullopt;
    if (i > 0) text += ' ';
    text += *component;
  }
  return text;
}

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Puts the character code before the text, the form userComment reads. "Hi" takes 8 + 2 bytes as
// ASCII; a text with "é" is written as UTF-16, two bytes a unit in the block's order. Text that
// utf16 cannot convert gives nothing.
std::optional<std::string> userCommentBytes(std::string_view text, ExifByteOrder order) {
  if (isAscii(text)) return std::string(kAsciiCode) + std::string(text);
  const auto units = utf16(text);
  if (!units) return std::nullopt;
  std::string bytes(kUnicodeCode);
  for (const char16_t unit : *units) {
    unsigned char pair[2];
    exif_set_short(pair, order, unit);
    bytes.append(reinterpret_cast<const char*>(pair), 2);
  }
  return bytes;
}

template <class T>
std::optional<T> wholeNumber(std::string_view text) {
  T value{};
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must take up the entire text and fit the type: "12px", "1.5" and an empty text are
  // refused, and so is "70000" for 16 bits.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// The value's bytes in the tag's usual format; nothing for other formats or
// text that does not fit it.
std::optional<std::string> valueBytes(ExifTag tag, ExifFormat format, std::string_view text,
                                      ExifByteOrder order) {
  if (tag == EXIF_TAG_USER_COMMENT) return userCommentBytes(text, order);
  unsigned char buffer[4];
  switch (format) {
    case EXIF_FORMAT_ASCII:
      // EXIF text carries its closing zero, which also counts as a component.
      return std::string(text) + '\0';
    case EXIF_FORMAT_SHORT: {
      const auto value = wholeNumber<std::uint16_t>(text);
      if (!value) return std::nullopt;
      exif_set_short(buffer, order, *value);
      return std::string(reinterpret_cast<const char*>(buffer), 2);
    }
    case EXIF_FORMAT_LONG: {
      const auto value = wholeNumber<std::uint32_t>(text);
      if (!value) return std::nullopt;
      exif_set_long(buffer, order, *value);
      return std::string(reinterpret_cast<const char*>(buffer), 4);
    }
    default:
      return std::nullopt;
  }
}

// Adds the property when libexif knows its tag in that directory and the
// value fits the tag's format.
void addEntry(ExifData& data, ExifMem* memory, ExifIfd ifd, std::string_view name,
              std::string_view text) {
  const ExifTag tag = exif_tag_from_name(std::string(name).c_str());
  const char* known = exif_tag_get_name_in_ifd(tag, ifd);
  // An unknown name comes back as tag 0, which is itself a named tag in the GPS directory, so the
  // name found must match the one asked for.
  if (known == nullptr || name != known) return;
  std::unique_ptr<ExifEntry, ExifEntryUnref> entry(exif_entry_new_mem(memory));
  if (!entry) return;
  // The tag's usual format, as libexif gives it to a new entry.
  exif_content_add_entry(data.ifd[ifd], entry.get());
  // Needs the entry to be in a directory already, as libexif reaches the byte order through its
  // parent; hence it is added first and removed again if the value does not fit.
  exif_entry_initialize(entry.get(), tag);
  const ExifByteOrder order = exif_data_get_byte_order(&data);
  const auto bytes = valueBytes(tag, entry->format, text, order);
  const unsigned unit = exif_format_get_size(entry->format);
  auto* copy = bytes ? static_cast<unsigned char*>(exif_mem_alloc(memory, bytes->size())) : nullptr;
  if (copy == nullptr || unit == 0) {
    exif_content_remove_entry(data.ifd[ifd], entry.get());
    return;
  }
  std::memcpy(copy, bytes->data(), bytes->size());
  // The entry frees its data through the allocator it was made with, so the copy comes from the
  // same one and the initial data is returned to it before being replaced.
  exif_mem_free(memory, entry->data);
  entry->data = copy;
  entry->size = static_cast<unsigned>(bytes->size());
  // Counts units, not bytes: a short of 2 bytes is 1 component, the text "Hello" with its zero is
  // 6.
  entry->components = bytes->size() / unit;
}

}  // namespace

std::optional<ImageMetadata> readExif(std::span<const std::uint8_t> jpegOrExifBlock) {
  // libexif takes the size as unsigned; a larger one would be cut by the cast below.
  if (jpegOrExifBlock.size() > std::numeric_limits<unsigned>::max()) return std::nullopt;
  ExifDataPointer data(exif_data_new());
  if (!data) return std::nullopt;
  // Read what is there: fixing it to the standard would add properties.
  exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_load_data(data.get(), jpegOrExifBlock.data(),
                      static_cast<unsigned>(jpegOrExifBlock.size()));
  const ExifByteOrder order = exif_data_get_byte_order(data.get());
  ImageMetadata metadata;
  bool found = false;
  for (const ExifIfd ifd : {EXIF_IFD_0, EXIF_IFD_EXIF, EXIF_IFD_GPS}) {
    const ExifContent* content = data->ifd[ifd];
    for (unsigned i = 0; content != nullptr && i < content->count; ++i) {
      const ExifEntry& entry = *content->entries[i];
      const char* name = exif_tag_get_name_in_ifd(entry.tag, ifd);
      if (name == nullptr) continue;
      // Set before the value is read, so a block whose named entries all have unreadable values
      // gives empty metadata, not nothing.
      found = true;
      if (auto text = entryText(entry, order)) {
        metadata.setValue(std::string(prefixFor(ifd)) + name, std::move(*text));
      }
    }
  }
  if (!found) return std::nullopt;
  return metadata;
}

std::optional<std::vector<std::uint8_t>> writeExif(const ImageMetadata& metadata) {
  if (metadata.values().empty()) return std::vector<std::uint8_t>();
  ExifMem* memory = exif_mem_new_default();
  if (memory == nullptr) return std::nullopt;
  ExifDataPointer data(exif_data_new_mem(memory));
  if (!data) {
    exif_mem_unref(memory);
    return std::nullopt;
  }
  exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_set_data_type(data.get(), EXIF_DATA_TYPE_COMPRESSED);
  // Fixed before entries are added, because addEntry encodes each value in the order the data has
  // at that moment.
  exif_data_set_byte_order(data.get(), EXIF_BYTE_ORDER_MOTOROLA);
  for (const auto& [path, value] : metadata.values()) {
    const std::string_view name(path);
    if (name.starts_with("tiff:")) {
      addEntry(*data, memory, EXIF_IFD_0, name.substr(5), value);
    } else if (name.starts_with("exif:GPS")) {
      addEntry(*data, memory, EXIF_IFD_GPS, name.substr(5), value);
    } else if (name.starts_with("exif:")) {
      addEntry(*data, memory, EXIF_IFD_EXIF, name.substr(5), value);
    }
  }
  unsigned char* bytes = nullptr;
  unsigned int size = 0;
  exif_data_save_data(data.get(), &bytes, &size);
  std::optional<std::vector<std::uint8_t>> block;
  // The bytes are copied into the vector here, since libexif's buffer is freed just below; a block
  // too large for a segment leaves the result unset.
  if (bytes != nullptr && size > 0 && size <= kMaximumBlockSize) {
    block.emplace(bytes, bytes + size);
  }
  exif_mem_free(memory, bytes);
  // Released by hand ahead of the function's own reference to the allocator, which has to outlive
  // what was allocated from it.
  data.reset();
  exif_mem_unref(memory);
  return block;
}

}  // namespace platform::internal
