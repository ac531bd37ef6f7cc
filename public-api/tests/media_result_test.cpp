/*
 * Pins the exact JSON text that media files and media results are written as. Plain values are
 * built in memory, encoded and compared character by character, so member order, escaping and
 * left-out members are all part of the check. Nothing is decoded here: the results are tested as
 * output alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "public-api/document_media_result.h"
#include "public-api/face_photo_media_result.h"
#include "public-api/face_video_media_result.h"
#include "public-api/tests/coding_checks.h"

namespace portica {
namespace {

using checks::encoded;

MediaFile fileOf(std::vector<std::uint8_t> bytes, std::string type = "image/jpeg") {
  return MediaFile{platform::Data(std::move(bytes)), std::move(type)};
}

TEST(MediaFileTest, WritesTheBytesAsPaddedBase64) {
  struct Row {
    std::vector<std::uint8_t> bytes;
    std::string base64;
  };
  // One byte over a multiple of three pads with two signs, two bytes with one, and three need
  // none. The last row's fb ff 00 yields +/8A, covering both symbols outside letters and digits.
  const std::vector<Row> rows = {
      {{}, ""},
      {{'a'}, "YQ=="},
      {{'a', 'b'}, "YWI="},
      {{'a', 'b', 'c'}, "YWJj"},
      {{0xfb, 0xff, 0x00, 0x10}, "+/8AEA=="},
  };
  platform::JSONEncoder encoder;
  // Without this the slash in +/8AEA== would be written as \/, as it is in the image\/jpeg
  // expected further down.
  encoder.outputFormatting = platform::OutputFormatting::withoutEscapingSlashes;
  for (const auto& row : rows) {
    EXPECT_EQ(encoder.encodeToString(fileOf(row.bytes, "png")),
              R"({"fileData":")" + row.base64 + R"(","fileType":"png"})");
  }
}

TEST(MediaResultTest, DocumentResultWritesTagKeyFileAndMetadata) {
  const DocumentMediaResult result("doc-run", fileOf({'a'}),
                                   {"front", "passport", std::string("GBR")});
  EXPECT_EQ(encoded(result),
            R"({"type":"document","key":"doc-run",)"
            R"("mediaFile":{"fileData":"YQ==","fileType":"image\/jpeg"},)"
            R"("documentMetadata":{"side":"front","type":"passport","issuingCountry":"GBR"}})");
}

TEST(MediaResultTest, MetadataWithoutCountryLeavesItOut) {
  const DocumentMediaResult::DocumentMetadata metadata{"back", "driving_licence", std::nullopt};
  EXPECT_EQ(encoded(metadata), R"({"side":"back","type":"driving_licence"})");
}

TEST(MediaResultTest, FaceResultsDifferOnlyInTheirTag) {
  const FacePhotoMediaResult photo("face", fileOf({1, 2}, "jpg"));
  const FaceVideoMediaResult video("face", fileOf({1, 2}, "jpg"));
  // Encoding through the base reference shows that the tag comes from the object itself, not from
  // the static type.
  const MediaResult& asPhoto = photo;
  const MediaResult& asVideo = video;
  EXPECT_EQ(
      encoded(asPhoto),
      R"({"type":"facePhoto","key":"face","mediaFile":{"fileData":"AQI=","fileType":"jpg"}})");
  EXPECT_EQ(
      encoded(asVideo),
      R"({"type":"faceVideo","key":"face","mediaFile":{"fileData":"AQI=","fileType":"jpg"}})");
  EXPECT_EQ(asVideo.key(), "face");
  EXPECT_EQ(asVideo.mediaFile().fileData.size(), 2u);
}

}  // namespace
}  // namespace portica
