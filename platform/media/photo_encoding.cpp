#include "platform/media/photo_encoding.h"

#include <libexif/exif-data.h>
#include <turbojpeg.h>

#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

namespace platform {

namespace {

struct ExifDataDeleter {
  void operator()(ExifData* data) const { exif_data_unref(data); }
};

ExifEntry* entry(ExifData* exif, ExifIfd ifd, ExifTag tag) {
  if (auto* existing = exif_content_get_entry(exif->ifd[ifd], tag)) return existing;
  ExifEntry* created = exif_entry_new();
  if (!created) return nullptr;
  exif_content_add_entry(exif->ifd[ifd], created);
  exif_entry_initialize(created, tag);
  exif_entry_unref(created);  // the content holds it
  return created;
}

bool setText(ExifData* exif, ExifIfd ifd, ExifTag tag, const std::string& text) {
  ExifEntry* e = entry(exif, ifd, tag);
  if (!e) return false;
  // Replace the initial value with ours, NUL included.
  void* buffer = std::malloc(text.size() + 1);
  if (!buffer) return false;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  std::free(e->data);
  e->data = static_cast<unsigned char*>(buffer);
  e->size = static_cast<unsigned int>(text.size() + 1);
  e->components = text.size() + 1;
  e->format = EXIF_FORMAT_ASCII;
  return true;
}

std::string exifNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[20];
  std::strftime(text, sizeof text, "%Y:%m:%d %H:%M:%S", &local);
  return text;
}

// The EXIF block as an APP1 segment body ("Exif\0\0" and the TIFF data).
std::optional<std::vector<std::uint8_t>> exifBlock(const PixelBuffer& image,
                                                   const PhotoMetadata& metadata) {
  std::unique_ptr<ExifData, ExifDataDeleter> exif(exif_data_new());
  if (!exif) return std::nullopt;
  exif_data_set_option(exif.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_set_data_type(exif.get(), EXIF_DATA_TYPE_COMPRESSED);
  const ExifByteOrder order = EXIF_BYTE_ORDER_INTEL;
  exif_data_set_byte_order(exif.get(), order);

  ExifEntry* orientation = entry(exif.get(), EXIF_IFD_0, EXIF_TAG_ORIENTATION);
  ExifEntry* width = entry(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION);
  ExifEntry* height = entry(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION);
  if (!orientation || !width || !height) return std::nullopt;
  exif_set_short(orientation->data, order, static_cast<ExifShort>(metadata.orientation));
  const auto setDimension = [&](ExifEntry* e, int value) {
    if (e->format == EXIF_FORMAT_SHORT) {
      exif_set_short(e->data, order, static_cast<ExifShort>(value));
    } else {
      exif_set_long(e->data, order, static_cast<ExifLong>(value));
    }
  };
  setDimension(width, image.width());
  setDimension(height, image.height());
  const auto taken = metadata.dateTimeOriginal.empty() ? exifNow() : metadata.dateTimeOriginal;
  if (!setText(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, taken)) return std::nullopt;

  unsigned char* bytes = nullptr;
  unsigned int size = 0;
  exif_data_save_data(exif.get(), &bytes, &size);
  if (!bytes) return std::nullopt;
  std::vector<std::uint8_t> block(bytes, bytes + size);
  std::free(bytes);
  return block;
}

}  // namespace

std::optional<Data> encodePhotoJPEG(const PixelBuffer& image, const PhotoMetadata& metadata,
                                    int quality) {
  const auto exif = exifBlock(image, metadata);
  // APP1 segments hold at most 65533 bytes.
  if (!exif || exif->size() > 65533) return std::nullopt;

  tjhandle compressor = tjInitCompress();
  if (!compressor) return std::nullopt;
  unsigned char* jpeg = nullptr;
  unsigned long jpegSize = 0;
  const int pixelFormat = image.pixelFormat() == kPixelFormat32BGRA ? TJPF_BGRA : TJPF_ARGB;
  const int status = tjCompress2(compressor, image.baseAddress(), image.width(),
                                 static_cast<int>(image.bytesPerRow()), image.height(), pixelFormat,
                                 &jpeg, &jpegSize, TJSAMP_420, quality, 0);
  tjDestroy(compressor);
  if (status != 0 || jpegSize < 2) {
    tjFree(jpeg);
    return std::nullopt;
  }

  // The EXIF segment goes first, right after the start-of-image marker.
  std::vector<std::uint8_t> bytes;
  bytes.reserve(jpegSize + exif->size() + 4);
  bytes.insert(bytes.end(), jpeg, jpeg + 2);
  const auto segmentLength = exif->size() + 2;
  bytes.push_back(0xff);
  bytes.push_back(0xe1);
  bytes.push_back(static_cast<std::uint8_t>(segmentLength >> 8));
  bytes.push_back(static_cast<std::uint8_t>(segmentLength & 0xff));
  bytes.insert(bytes.end(), exif->begin(), exif->end());
  bytes.insert(bytes.end(), jpeg + 2, jpeg + jpegSize);
  tjFree(jpeg);
  return Data(std::move(bytes));
}

}  // namespace platform
