/*
 * Feeds hand-built page payloads to WebMediaResultBuilder and checks both what comes back and what
 * is logged. The bodies start from one valid document payload that is altered one field at a time,
 * so a refusal can be traced to that field. makeMediaResult takes the whole posted body, an array
 * around a media object, while fileData takes the media object alone and decodes only its bytes.
 * The recorder is compared in full, so a missing, extra or reordered record fails a test just as a
 * wrong result does.
 */
#include "Core/web-bridge/web_media_result_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/web-bridge/bridge_message_receipt.h"
#include "Core/web-bridge/tests/bridge_test_support.h"
#include "public-api/face_photo_media_result.h"
#include "public-api/face_video_media_result.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using bridge_testing::BridgeLogRecorder;
using bridge_testing::jsNumber;
using bridge_testing::jsTrue;

// The valid starting point: four top-level keys, which is why a bare copy is logged as object(4)
// and one with a key removed as object(3). Adding a key here changes those expected counts.
UntypedMap documentMedia() {
  return {
      {"type", "document"},
      {"bytes", UntypedArray{jsNumber(1), jsNumber(2)}},
      {"fileType", "jpeg"},
      {"metadata", UntypedMap{{"side", "front"}, {"type", "passport"}, {"issuingCountry", "GBR"}}}};
}

// Takes the map by value, so the caller's copy stays as it was and calls can be nested. An absent
// value erases the key; that is a different case from setting the key to an empty text or an empty
// array, and the rows test both.
UntypedMap with(UntypedMap media, const std::string& key, std::optional<UntypedValue> value) {
  if (value) {
    media[key] = std::move(*value);
  } else {
    media.erase(key);
  }
  return media;
}

// Built without an initializer list, which would copy a large media object.
UntypedValue body(UntypedMap media) {
  UntypedArray array;
  array.emplace_back(std::move(media));
  return array;
}

// An absent body stands for a message that carried none. The records are the complete expected log
// in order, so an empty list asserts silence.
struct MediaRow {
  std::string name;
  std::optional<UntypedValue> body;
  std::vector<std::string> records;
};

// Failures in the bytes give two records: the first says what was found in the field, the second
// comes from makeMediaResult when it gets no file data. The other refusals give one. One bad
// element refuses the whole array, so a 1 followed by the text "2" is logged as array(2) and
// yields nothing. The faceMotion row keeps valid bytes and still gives neither a result nor a
// record.
std::vector<MediaRow> badMediaRows() {
  const auto media = documentMedia();
  // Two of the three metadata fields are left, hence object(2) in the expected record.
  const UntypedValue noCountry = UntypedMap{{"side", "front"}, {"type", "passport"}};
  return {
      {"MediaNotInAnArray",
       UntypedValue(media),
       {"error onMedia payload has unexpected shape: object(4)"}},
      {"NoBody", std::nullopt, {"error onMedia payload has unexpected shape: none"}},
      {"EmptyArray",
       UntypedValue(UntypedArray{}),
       {"error onMedia payload has unexpected shape: array(0)"}},
      {"MissingType",
       body(with(media, "type", std::nullopt)),
       {"error onMedia payload missing `type` field: object(3)"}},
      {"TypeInOtherLetterCase",
       body(with(media, "type", "Document")),
       {"error onMedia type 'Document' does not map to any CaptureModule"}},
      {"MissingBytes",
       body(with(media, "bytes", std::nullopt)),
       {"error onMedia payload missing `bytes` as [NSNumber]: none",
        "error onMedia: failed to build fileData from bytes"}},
      {"BytesAsTextThatIsNoBase64",
       body(with(media, "bytes", "AQI")),
       {"error onMedia payload missing `bytes` as [NSNumber]: string(3 bytes)",
        "error onMedia: failed to build fileData from bytes"}},
      {"BytesHoldingText",
       body(with(media, "bytes", UntypedArray{jsNumber(1), "2"})),
       {"error onMedia payload missing `bytes` as [NSNumber]: array(2)",
        "error onMedia: failed to build fileData from bytes"}},
      {"BytesHoldingBoolean",
       body(with(media, "bytes", UntypedArray{jsTrue()})),
       {"error onMedia payload missing `bytes` as [NSNumber]: array(1)",
        "error onMedia: failed to build fileData from bytes"}},
      {"PackedBytesHoldingNaN",
       body(with(media, "bytes", UntypedNumbers{{1, std::nan("")}})),
       {"error onMedia payload missing `bytes` as [NSNumber]: array(2)",
        "error onMedia: failed to build fileData from bytes"}},
      {"EmptyBytes",
       body(with(media, "bytes", UntypedArray{})),
       {"error onMedia bytes array is empty",
        "error onMedia: failed to build fileData from bytes"}},
      {"MissingFileType",
       body(with(media, "fileType", std::nullopt)),
       {"error onMedia payload missing `fileType` String: none"}},
      {"EmptyFileType",
       body(with(media, "fileType", "")),
       {"error onMedia payload missing `fileType` String: string(0 bytes)"}},
      {"DocumentWithoutIssuingCountry",
       body(with(media, "metadata", noCountry)),
       {"error onMedia document payload missing required metadata fields: object(2)"}},
      {"DocumentWithoutMetadata",
       body(with(media, "metadata", std::nullopt)),
       {"error onMedia document payload missing required metadata fields: none"}},
      {"FaceMotionGivesNothingSilently", body(with(media, "type", "faceMotion")), {}},
  };
}

class WebBridgeBadMediaTest : public ::testing::TestWithParam<MediaRow> {};

// Checks the null result and the exact log together, since a refusal with the wrong record would
// mislead whoever reads the log.
TEST_P(WebBridgeBadMediaTest, GivesNoResultWithItsRecords) {
  auto logger = std::make_shared<BridgeLogRecorder>();
  EXPECT_EQ(WebMediaResultBuilder(logger).makeMediaResult(GetParam().body, "step-1"), nullptr);
  EXPECT_EQ(logger->records(), GetParam().records);
}

// ValuesIn copies the rows out of the temporary vector, so the rows must own their strings and
// values rather than point into badMediaRows.
INSTANTIATE_TEST_SUITE_P(Bodies, WebBridgeBadMediaTest, ::testing::ValuesIn(badMediaRows()),
                         kit::testing::RowName());

TEST(WebBridgeMediaResultTest, DocumentKeyedByTheInstructionWithItsMetadata) {
  auto logger = std::make_shared<BridgeLogRecorder>();
  // Numbers outside 0 to 255 are not refused but reduced to their low eight bits after the
  // fraction is dropped: 256 gives 0x00, -1 gives 0xFF and 7.9 gives 7.
  auto media =
      with(documentMedia(), "bytes",
           UntypedArray{jsNumber(256), jsNumber(1), jsNumber(-1), NumberObject::real(7.9)});
  // The page adds a key of its own here; the result must carry the step's identifier passed as the
  // second argument instead.
  const auto result =
      WebMediaResultBuilder(logger).makeMediaResult(body(with(media, "key", "page-key")), "step-1");
  const auto document = std::dynamic_pointer_cast<portica::DocumentMediaResult>(result);
  // A fatal check, because the cast gives null for a missing result as well as for one of another
  // type, and the lines below dereference it.
  ASSERT_TRUE(document);
  EXPECT_EQ(document->key(), "step-1");
  EXPECT_EQ(document->mediaFile().fileData.bytes, (std::vector<std::uint8_t>{0x00, 0x01, 0xFF, 7}));
  EXPECT_EQ(document->mediaFile().fileType, "jpeg");
  EXPECT_EQ(document->documentMetadata().side, "front");
  EXPECT_EQ(document->documentMetadata().type, "passport");
  EXPECT_EQ(document->documentMetadata().issuingCountry, "GBR");
  EXPECT_TRUE(logger->records().empty());
}

// A page's bytes arrive packed; each number gives the byte it gives as a
// number object.
TEST(WebBridgeMediaResultTest, PackedBytesGiveTheBytesOfTheSameNumbersUnpacked) {
  // Covers wrapping, truncation toward zero and large magnitudes. For example -256 wraps to 0,
  // -0.5 truncates to 0, and 1e17 is a multiple of 256 and so leaves a low byte of 0, as does its
  // negative.
  const std::vector<double> numbers{0, 1, 255, 256, -1, -256, 7.9, -0.5, 1e17, -1e17};
  UntypedArray array;
  // Both forms are built from the same list, so a difference in the outcome can only come from how
  // they are read.
  for (const double number : numbers) array.emplace_back(NumberObject::wholeOrReal(number));
  auto logger = std::make_shared<BridgeLogRecorder>();
  const WebMediaResultBuilder builder(logger);
  const auto packed = builder.fileData(with(documentMedia(), "bytes", UntypedNumbers{numbers}));
  const auto unpacked = builder.fileData(with(documentMedia(), "bytes", std::move(array)));
  ASSERT_TRUE(packed);
  ASSERT_TRUE(unpacked);
  EXPECT_EQ(packed->bytes, unpacked->bytes);
  // Comparing the two results with each other would also pass if both were wrong in the same way,
  // so the bytes are spelled out as well.
  EXPECT_EQ(packed->bytes, (std::vector<std::uint8_t>{0, 1, 255, 0, 255, 0, 7, 0, 0, 0}));
  EXPECT_TRUE(logger->records().empty());
}

// A row has either bytes or a record: a null record means that nothing may be logged.
struct Base64Row {
  const char* name;
  const char* text;
  // None: refused, with its record.
  std::optional<std::vector<std::uint8_t>> bytes;
  const char* record;
};

// "AAH/" decodes to 0, 1, 255, and "Bw==" adds the single byte 7. "AAH/B" fails because five
// characters do not form whole groups of four, and "AA==AAAA" has a valid length but padding
// before its end. Empty text is reported like an empty array, not as malformed.
const Base64Row base64Rows[] = {
    {"bytes", "AAH/Bw==", std::vector<std::uint8_t>{0, 1, 255, 7}, nullptr},
    {"noPadding", "AAH/", std::vector<std::uint8_t>{0, 1, 255}, nullptr},
    {"empty", "", std::nullopt, "error onMedia bytes array is empty"},
    {"notBase64", "AAH/B", std::nullopt,
     "error onMedia payload missing `bytes` as [NSNumber]: string(5 bytes)"},
    {"paddingInside", "AA==AAAA", std::nullopt,
     "error onMedia payload missing `bytes` as [NSNumber]: string(8 bytes)"},
};

// As the kit's script posts a typed array of bytes: base64 text.
TEST(WebBridgeMediaResultTest, Base64TextGivesItsBytes) {
  for (const auto& row : base64Rows) {
    auto logger = std::make_shared<BridgeLogRecorder>();
    // Calling fileData directly leaves out the second record that makeMediaResult adds, so each
    // refused row expects one record.
    const auto data = WebMediaResultBuilder(logger).fileData(
        with(documentMedia(), "bytes", std::string(row.text)));
    EXPECT_EQ(data.has_value(), row.bytes.has_value()) << row.name;
    // EXPECT does not stop the test, so both optionals are tested again before they are
    // dereferenced.
    if (data && row.bytes) {
      EXPECT_EQ(data->bytes, *row.bytes) << row.name;
    }
    EXPECT_EQ(logger->records(),
              row.record ? std::vector<std::string>{row.record} : std::vector<std::string>{})
        << row.name;
  }
}

TEST(WebBridgeMediaResultTest, FacePhotoAndVideoNeedNoMetadata) {
  auto logger = std::make_shared<BridgeLogRecorder>();
  const WebMediaResultBuilder builder(logger);
  // The same removal of metadata makes a document fail, as the DocumentWithoutMetadata row shows.
  // The video is derived from the photo and therefore lacks metadata too.
  auto photo = with(with(documentMedia(), "metadata", std::nullopt), "type", "facePhoto");
  auto video = with(photo, "type", "faceVideo");
  EXPECT_TRUE(std::dynamic_pointer_cast<portica::FacePhotoMediaResult>(
      builder.makeMediaResult(body(photo), "step-2")));
  EXPECT_TRUE(std::dynamic_pointer_cast<portica::FaceVideoMediaResult>(
      builder.makeMediaResult(body(video), "step-2")));
  EXPECT_TRUE(logger->records().empty());
}

TEST(WebBridgeMediaResultTest, FiveMegabyteImageArrivesByteForByte) {
  constexpr std::size_t kSize = 5 * 1024 * 1024;
  std::vector<std::uint8_t> expected(kSize);
  UntypedArray numbers;
  numbers.reserve(kSize);
  for (std::size_t i = 0; i < kSize; ++i) {
    // The i / 256 term shifts the pattern by one in each block of 256, so neighbouring blocks
    // differ: index 0 gives 0 and index 256 gives 1. Without it, every block would be the same and
    // swapped blocks would go unnoticed.
    expected[i] = static_cast<std::uint8_t>((i * 131 + i / 256) & 0xFF);
    numbers.push_back(NumberObject::integer(expected[i]));
  }
  auto media = with(with(documentMedia(), "metadata", std::nullopt), "type", "facePhoto");
  // Moved into place, as the array holds over five million elements.
  media["bytes"] = std::move(numbers);
  // As the page posts it: through the receipt, then to the builder.
  auto logger = std::make_shared<BridgeLogRecorder>();
  const std::string nonce = makeBridgeNonce();
  UntypedMap envelope{{"type", "onMedia"}, {"nonce", nonce}};
  // Added after construction because an initializer list would copy the body.
  envelope.emplace("body", body(std::move(media)));
  // The envelope carries the same nonce that is passed as the expected one, so the message is
  // accepted and its body handed on to the builder.
  auto received = receiveBridgeMessage("callbackHandler", std::move(envelope), nonce, *logger);
  ASSERT_TRUE(received);
  const auto result = WebMediaResultBuilder(logger).makeMediaResult(received->body, "s");
  ASSERT_TRUE(result);
  // Compared inside EXPECT_TRUE so that a mismatch does not print elements of two very large
  // vectors.
  EXPECT_TRUE(result->mediaFile().fileData.bytes == expected);
}

}  // namespace
}  // namespace core
