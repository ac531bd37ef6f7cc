/*
 * Checks that image properties, kept as strings under paths such as "tiff:Make", survive being
 * written as an EXIF block and read back from an image. Most tests set values, have them encoded
 * into a small JPEG and read that again; a PNG is given its chunk by hand. libexif serves as a
 * second reader, so that a mistake shared by the writer and the reader would still show. The rest
 * cover what is left out or refused: unfit values, oversized blocks and bytes that are no image.
 */
#include "platform/media/image_metadata.h"

#include <gtest/gtest.h>
#include <libexif/exif-data.h>

#include <memory>
#include <string>

#include "platform/media/internal/exif_block.h"
#include "platform/media/internal/jpeg_codec.h"
#include "platform/media/tests/image_test_support.h"

namespace platform {
namespace {

using namespace platform::testing;

// The JPEG of a small bitmap carrying the metadata.
std::vector<std::uint8_t> jpegWith(const ImageMetadata& metadata) {
  const auto block = internal::writeExif(metadata);
  // Without a block the result is empty, so the caller then reads no bytes at all.
  if (!block) return {};
  return internal::encodeJPEG(*plainBitmap(16, 16, kGreen), 0.9, *block)->bytes;
}

// Lets unique_ptr give back the reference that exif_data_new_from_data handed out.
struct ExifDataUnref {
  void operator()(ExifData* data) const { exif_data_unref(data); }
};

// What libexif itself finds in the bytes.
std::unique_ptr<ExifData, ExifDataUnref> libexifData(const std::vector<std::uint8_t>& bytes) {
  // May hold null, so tests assert it before looking into the directories.
  return std::unique_ptr<ExifData, ExifDataUnref>(
      exif_data_new_from_data(bytes.data(), static_cast<unsigned>(bytes.size())));
}

TEST(ImageMetadataTest, ValuesAreKeptByPath) {
  ImageMetadata metadata;
  EXPECT_EQ(metadata.value("tiff:Orientation"), std::nullopt);
  metadata.setValue("tiff:Orientation", "6");
  // Setting a path again replaces its value, so a single entry remains.
  metadata.setValue("tiff:Orientation", "3");
  EXPECT_EQ(metadata.value("tiff:Orientation"), "3");
  EXPECT_EQ(metadata.values().size(), 1U);
}

TEST(ImageMetadataTest, WrittenPropertiesReadBackWithLibexif) {
  ImageMetadata metadata;
  metadata.setValue("tiff:Orientation", "6");
  metadata.setValue("tiff:Make", "Example");
  metadata.setValue("exif:UserComment", R"({"sdkVersion":"1.2.3"})");
  const auto bytes = jpegWith(metadata);
  const auto exif = libexifData(bytes);
  ASSERT_TRUE(exif);
  // Entry data stays in the block's own byte order, which exif_get_short needs to put the two
  // bytes together.
  const ExifByteOrder order = exif_data_get_byte_order(exif.get());
  ExifEntry* orientation = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
  ASSERT_NE(orientation, nullptr);
  EXPECT_EQ(orientation->format, EXIF_FORMAT_SHORT);
  EXPECT_EQ(exif_get_short(orientation->data, order), 6);
  ExifEntry* comment = exif_content_get_entry(exif->ifd[EXIF_IFD_EXIF], EXIF_TAG_USER_COMMENT);
  ASSERT_NE(comment, nullptr);
  // A user comment begins with an eight-byte character code, here ASCII padded with NULs. Both
  // strings are built with explicit lengths, since a C string would end at the first NUL.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(comment->data), comment->size),
            std::string("ASCII\0\0\0", 8) + R"({"sdkVersion":"1.2.3"})");
  // And through our own reading.
  const auto read = ImageMetadata::read(bytes);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->value("tiff:Orientation"), "6");
  EXPECT_EQ(read->value("tiff:Make"), "Example");
  EXPECT_EQ(read->value("exif:UserComment"), R"({"sdkVersion":"1.2.3"})");
}

TEST(ImageMetadataTest, ACommentBeyondASCIIIsWrittenAsUTF16) {
  ImageMetadata metadata;
  // One character beyond ASCII and one beyond the basic plane, which takes a surrogate pair in
  // UTF-16; both must come back as the same UTF-8.
  const std::string text = "{\"name\":\"Zo\u00eb \U0001F600\"}";
  metadata.setValue("exif:UserComment", text);
  const auto bytes = jpegWith(metadata);
  const auto exif = libexifData(bytes);
  ASSERT_TRUE(exif);
  ExifEntry* comment = exif_content_get_entry(exif->ifd[EXIF_IFD_EXIF], EXIF_TAG_USER_COMMENT);
  ASSERT_NE(comment, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(comment->data), 8),
            std::string("UNICODE\0", 8));
  EXPECT_EQ(ImageMetadata::read(bytes)->value("exif:UserComment"), text);
}

TEST(ImageMetadataTest, ValuesThatDoNotFitTheirTagAreLeftOut) {
  ImageMetadata metadata;
  // Three values are dropped without failing the write: a word where a number belongs, an unknown
  // tag, and a tag in the wrong directory. The valid one next to them must still be written.
  metadata.setValue("tiff:Orientation", "sideways");
  metadata.setValue("tiff:NoSuchTag", "1");
  metadata.setValue("exif:Orientation", "6");  // not an EXIF directory tag
  metadata.setValue("tiff:Software", "kit");
  const auto read = ImageMetadata::read(jpegWith(metadata));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->values().size(), 1U);
  EXPECT_EQ(read->value("tiff:Software"), "kit");
}

TEST(ImageMetadataTest, ABlockTooLargeForASegmentIsRefused) {
  ImageMetadata metadata;
  // A JPEG segment states its length in two bytes, so it holds less than 65536 bytes, and 70000
  // characters cannot fit.
  metadata.setValue("exif:UserComment", std::string(70000, 'x'));
  EXPECT_EQ(internal::writeExif(metadata), std::nullopt);
}

TEST(ImageMetadataTest, BytesWithoutEXIFOrNoImageHaveNone) {
  EXPECT_EQ(ImageMetadata::read(jpegWith(ImageMetadata())), std::nullopt);
  const std::vector<std::uint8_t> text{'h', 'e', 'l', 'l', 'o'};
  EXPECT_EQ(ImageMetadata::read(text), std::nullopt);
  EXPECT_EQ(ImageMetadata::read({}), std::nullopt);
  // An EXIF segment without the image around it is no image.
  ImageMetadata metadata;
  metadata.setValue("tiff:Orientation", "6");
  // The block alone lacks the JPEG start marker and the picture, so it must not be taken for an
  // image.
  EXPECT_EQ(ImageMetadata::read(*internal::writeExif(metadata)), std::nullopt);
}

TEST(ImageMetadataTest, APNGCarriesItsEXIFInAnEXIfChunk) {
  ImageMetadata metadata;
  metadata.setValue("tiff:Orientation", "8");
  const auto block = *internal::writeExif(metadata);
  auto png = UIImage(plainBitmap(4, 4, kRed)).pngData()->bytes;
  // The chunk after the header chunk (signature 8 bytes, IHDR 25 bytes);
  // readers of EXIF do not check the chunk's checksum.
  std::vector<std::uint8_t> chunk;
  // The block opens with the six-byte "Exif" identifier of a JPEG segment. A PNG chunk holds the
  // bare TIFF data, so those six are neither counted nor copied.
  const std::size_t length = block.size() - 6;
  // Four bytes, most significant first, counting the data without the type or the checksum.
  for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back((length >> shift) & 0xFF);
  chunk.insert(chunk.end(), {'e', 'X', 'I', 'f'});
  chunk.insert(chunk.end(), block.begin() + 6, block.end());
  chunk.insert(chunk.end(), {0, 0, 0, 0});
  // PNG wants the header chunk first, so the earliest place for another is 8 + 25 = 33.
  png.insert(png.begin() + 33, chunk.begin(), chunk.end());
  const auto read = ImageMetadata::read(png);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->value("tiff:Orientation"), "8");
}

}  // namespace
}  // namespace platform
